# wide_argument, every |x| < 1: 2^x - 1 = t (e^t - 1)/t with t = x ln 2 in 256 bits, as the
# product r of tf = x ln 2 by the series.
#
# Inputs, and where their intervals come from:
#   x = +-m sc exactly: m in [1, 2) its significand, sc = 2^e in (0, 2^-1] (e <= -1: the
#     operation takes |x| >= 1 before, exp2_minus_1_traced).
#   ln2 in an enclosure; L = all_words(exp2_ln_2), ln 2 truncated to 256 bits.
#   e3t, e3: what multiply_high of two 256-bit numbers leaves out, at most three units.
#   s0 = expm1_quotient(t): within exp2.wide_series_error of the polynomial P of 54 terms
#     at tau = +-T (wide_series_step.g), P within exp2.wide_remainder of
#     A = (e^tau - 1)/tau (series.sollya), A in [0.72, 1.45].
# The exact value: |2^x - 1| = T A = m ln2 A sc, T = |x| ln 2.
# The code it follows, line by line:
#> code U256 tf = multiply_high(U256{x.m, 0}, all_words(exp2_ln_2));
#> code U256 t = shift >= 256 ? U256{0, 0} : shift_right(tf, shift);
#> code U256 r = multiply_high(tf, expm1_quotient(t, x.negative));
@t256 = fixed<-256,dn>;

L = t256(ln2);
tf = m * L - e3t;           # multiply_high(U256{x.m, 0}, ln 2), in units of 2^-255
t = t256(tf * sc);          # shift_right(tf, -(e + 1)): |t| in units of 2^-256
T = m * ln2 * sc;

r = tf * s0 - e3;           # multiply_high(tf, expm1_quotient(t)), in units of 2^-254
MA = m * ln2 * A;

{ m in [1, 2] /\ sc in [0, 1b-1] /\ ln2 in [0.69314718055994530941, 0.69314718055994530942]
  /\ A in [0.72, 1.45] /\ s0 in [0.7, 1.5] /\ e3t in [0, 3b-255] /\ e3 in [0, 3b-254]
  /\ s0 - P in [-51b-256, 51b-256]                 #> assumes exp2.wide_series_error = 51b-256
  /\ P - A in [-1b-270, 1b-270]                    #> assumes exp2.wide_remainder = 1b-270
  -> T in [0, 0.6932]
  /\ t - T in [-21b-258, 21b-258]                  #> proves exp2.wide_t_error = 21b-258
  /\ r - MA in [-1b-249, 1b-249] }                 #> proves wide_bound = 1b-249

t - T -> (t - tf * sc) + ((tf - m * L) + m * (L - ln2)) * sc;
r - MA -> ((tf - m * L) + m * (L - ln2)) * s0 + m * ln2 * ((s0 - P) + (P - A)) - e3;
tf - m * L -> -e3t;
