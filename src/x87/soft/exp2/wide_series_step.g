# expm1_quotient (256 bits), one step of its Horner loop: the evaluation error of the
# series of (e^t - 1)/t stays within E = 25.5 units of 2^-255 from step to step.
#
#   s' = all_words(exp2_reciprocal_factorials[n - 1]) +- multiply_high(T, s)    (the code)
#   S' = c + tau S,  c = 1/n!, tau = +-T                                        (exact)
#
# Inputs, and where their intervals come from:
#   c in [1/54!, 1]: the coefficients of 54 terms, truncated to 256 bits in the table.
#   tau in [-0.6932, 0.6932]: x ln 2 for |x| < 1 (wide_argument); wide.g proves it, and that
#     the code's tc = +-T lies within 5.25 units of 2^-256 of tau.
#   delta: multiply_high of two 256-bit numbers lies at most three units below the exact
#     product, and the sign comes after: within three units of tc s, on either side.
#   S, the exact partial sum, sum of tau^i/(n + i)!: for tau >= 0 at most the whole sum,
#     (e^tau - 1)/tau <= 1/ln 2 < 1.45; for tau < 0 an alternating sum of falling terms,
#     in [0, 1/n!]. So S in [0, 1.45] for every n.
#   s - S: the induction hypothesis; the first s, the entry 1/54! alone, lies within a
#     unit.
# The code it follows, line by line:
#> code constexpr int wide_terms = 54;
#> code U256 c = all_words(exp2_reciprocal_factorials[n - 1]);
#> code U256 p = multiply_high(t, s);
@t255 = fixed<-255,dn>;

cc = t255(c);
p = tc * s + delta;
s1 = cc + p;
S1 = c + tau * S;

{ c in [0, 1] /\ tau in [-0.6932, 0.6932] /\ S in [0, 1.45] /\ delta in [-3b-255, 3b-255]
  /\ tc - tau in [-21b-258, 21b-258]               #> assumes exp2.wide_t_error = 21b-258
  /\ s - S in [-51b-256, 51b-256]
  -> s1 - S1 in [-51b-256, 51b-256] }              #> proves exp2.wide_series_error = 51b-256

s1 - S1 -> (cc - c) + delta + (tc - tau) * s + tau * (s - S);
