# table_argument, 2^-7 <= |x| < 1: x = k/64 + r with k = round(64 x), and
# 2^x - 1 = (2^(k/64) - 1) + 2^(k/64) (2^r - 1), summed in units of 2^-126.
#
# Inputs, and where their intervals come from:
#   X = x in [-1, 1], exact in units of 2^-124 (its lowest bit is 2^-70 or above on this
#     path); k = floor(64 X + 1/2), exp2_table_reduction's (fixed + 2^117) >> 118.
#   R = |r|, bounded by the first goal: in [0, 2^-7].
#   ln2 in an enclosure; L = high_words(exp2_ln_2).
#   PW = 2^(k/64) in [1/2, 2] for |k| <= 64, the table's entry truncated to 2^-126.
#   s0 = expm1_quotient(t): within exp2.series_error of P at tau = +-R ln 2 (series_step.g),
#     P within exp2.fast_remainder of A = (e^tau - 1)/tau (series.sollya).
# The exact values: |2^r - 1| = R ln2 A = PR; 2^x - 1 = PW - 1 +- PW PR.
# The code it follows, line by line:
#> code __int128 k = (fixed + (__int128{1} << 117)) >> 118;
#> code u128 t = multiply_high(static_cast<u128>(r_negative ? -r : r) << 4, high_words(exp2_ln_2));
#> code u128 p = multiply_high(t, expm1_quotient(t, r_negative));
#> code u128 power = high_words(exp2_powers[k + 64]);
#> code u128 product = multiply_high(power, p << 1);
#> code u128 v = power - (u128{1} << 126) + (r_negative ? -product : product);
@t126 = fixed<-126,dn>;
@t127 = fixed<-127,dn>;
@t128 = fixed<-128,dn>;

k = int<dn>(64 * X + 0.5);
r = X - k / 64;

L = t128(ln2);
t = t128(R * L);            # multiply_high(|r| << 4, ln 2): |r| exact in units of 2^-128
T = R * ln2;
p = t127(t * s0);           # multiply_high(t, expm1_quotient(t)): |2^r - 1| x 2^127
PR = T * A;

power = t126(PW);           # high_words(exp2_powers[k + 64])
product = t126(power * p);  # multiply_high(power, p << 1)
v_up = power - 1 + product;     # r >= 0
v_down = power - 1 - product;   # r < 0

{ X in [-1, 1] /\ R in [0, 1b-7] /\ ln2 in [0.69314718055994530941, 0.69314718055994530942]
  /\ PW in [0.5, 2] /\ A in [0.997, 1.003] /\ s0 in [0.99, 1.01]
  /\ s0 - P in [-41b-131, 41b-131]                 #> assumes exp2.series_error = 41b-131
  /\ P - A in [-1b-134, 1b-134]                    #> assumes exp2.fast_remainder = 1b-134
  -> r in [-1b-7, 1b-7]                            #> proves k_rounding_bound = 1b-7
  /\ T in [0, 0.00542]
  /\ t - T in [-33b-133, 33b-133]                  #> proves exp2.t_error = 33b-133
  /\ p - PR in [-2b-127, 2b-127]                   #> proves table_series_bound = 2b-127
  /\ v_up - (PW - 1 + PW * PR) in [-4b-126, 4b-126]     #> proves table_bound = 4b-126
  /\ v_down - (PW - 1 - PW * PR) in [-4b-126, 4b-126] } #> proves table_bound = 4b-126

t * s0 - PR -> (t - T) * s0 + T * ((s0 - P) + (P - A));
r -> -((k - (64 * X + 0.5)) + 0.5) / 64;
