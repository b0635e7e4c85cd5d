# small_argument, |x| < 2^-7: 2^x - 1 = t (e^t - 1)/t with t = x ln 2, as the product r of
# tf = x ln 2 by the series, and the series' own error.
#
# Inputs, and where their intervals come from:
#   x = +-m sc exactly: m in [1, 2) its significand, sc = 2^e in (0, 2^-8] (e <= -8 on this
#     path, exp2_fast_approximation).
#   ln2 in an enclosure; L = high_words(exp2_ln_2), ln 2 truncated to 128 bits.
#   s0 = expm1_quotient(t): within exp2.series_error of the polynomial P of thirteen terms
#     at tau = +-T (series_step.g), P within exp2.fast_remainder of
#     A = (e^tau - 1)/tau (series.sollya), A in [0.997, 1.003].
# The exact value: |2^x - 1| = T A = m ln2 A sc, T = |x| ln 2.
# The code it follows, line by line:
#> code u128 tf = multiply_high(x.m, high_words(exp2_ln_2));
#> code u128 t = shift >= 128 ? 0 : tf >> shift;
#> code u128 r = multiply_high(tf, expm1_quotient(t, x.negative));
@t126 = fixed<-126,dn>;
@t127 = fixed<-127,dn>;
@t128 = fixed<-128,dn>;

L = t128(ln2);
tf = t127(m * L);           # multiply_high(x.m, ln 2), in units of 2^-127
t = t128(tf * sc);          # tf >> -(e + 1): |t| in units of 2^-128
T = m * ln2 * sc;

r = t126(tf * s0);          # multiply_high(tf, expm1_quotient(t)), in units of 2^-126
MA = m * ln2 * A;

{ m in [1, 2] /\ sc in [0, 1b-8] /\ ln2 in [0.69314718055994530941, 0.69314718055994530942]
  /\ A in [0.997, 1.003] /\ s0 in [0.99, 1.01]
  /\ s0 - P in [-41b-131, 41b-131]                 #> assumes exp2.series_error = 41b-131
  /\ P - A in [-1b-134, 1b-134]                    #> assumes exp2.fast_remainder = 1b-134
  -> T in [0, 0.00542]
  /\ t - T in [-33b-133, 33b-133]                  #> proves exp2.t_error = 33b-133
  /\ s0 - A in [-4b-127, 4b-127]                   #> proves series_bound = 4b-127
  /\ r - MA in [-5b-126, 5b-126] }                 #> proves small_bound = 5b-126

tf * s0 - MA -> (tf - m * ln2) * s0 + m * ln2 * ((s0 - P) + (P - A));
