# small_sine, 2^-32 <= t < 2^-7: sin t = t (1 - tail), as t's significand less its product
# by the tail, in units of t's last bit; and where that value falls below t's binade and
# normalizing shifts it a place, in units of the new last bit.
#
# Inputs, and where their intervals come from:
#   m in [1, 2), t's significand (exact: at most 66 significant bits), t = m 2^e with
#     -32 <= e <= -8 (approximation: t.e <= -8 and trig_tiny's bound).
#   ts, the code's sine_tail(z): within trig.sine_tail_eval of TS (tails.g), TS within
#     trig.sine_remainder of T = 1 - sin t / t (series.sollya), T in [0, 2^-14/6].
#   The value falls below 2^e only when m (1 - ts) < 1, so m < 1 + 2^-16: there t <
#     2^-8 (1 + 2^-13) and TS lies within trig.sine_remainder_near of T (the b inputs).
# The exact value, in units of t's binade: m sin t / t = m (1 - T).
# The code it follows, line by line:
#> code u128 m = t.m - multiply_high(t.m, sine_tail(z));
#> code return Approximation{negative, s.e, s.m, trig::small_sine_bound};
@t127 = fixed<-127,dn>;

v = m - t127(m * ts);       # t.m - multiply_high(t.m, sine_tail(z))
vb = mb - t127(mb * tsb);

{ m in [1, 2] /\ T in [0, 0.0000102] /\ mb in [1, 1.0001] /\ Tb in [0, 0.0000102]
  /\ ts - TS in [-5b-130, 5b-130]                  #> assumes trig.sine_tail_eval = 5b-130
  /\ TS - T in [-11301b-130, 11301b-130]           #> assumes trig.sine_remainder = 11301b-130
  /\ tsb - TSb in [-5b-130, 5b-130]                #> assumes trig.sine_tail_eval = 5b-130
  /\ TSb - Tb in [-1b-128, 1b-128]                 #> assumes trig.sine_remainder_near = 1b-128
  -> v - m * (1 - T) in [-1b-115, 1b-115]          #> proves small_sine_bound = 1b-115
  /\ vb - mb * (1 - Tb) in [-1b-116, 1b-116] }     #> proves small_sine_bound = 1b-116

v - m * (1 - T) -> -(t127(m * ts) - m * ts) - m * ((ts - TS) + (TS - T));
vb - mb * (1 - Tb) -> -(t127(mb * tsb) - mb * tsb) - mb * ((tsb - TSb) + (TSb - Tb));
