# expm1_quotient (128 bits), one step of its Horner loop: the evaluation error of the
# series of (e^t - 1)/t stays within E = 2.5625 units of 2^-127 from step to step.
#
#   s' = high_words(exp2_reciprocal_factorials[n - 1]) +- multiply_high(T, s)   (the code)
#   S' = c + tau S,  c = 1/n!, tau = +-T                                        (exact)
#
# Inputs, and where their intervals come from:
#   c in [1/13!, 1]: the coefficients of thirteen terms; high_words truncates the 256-bit
#     entry (itself truncated): c truncated to 128 bits.
#   tau in [-0.00542, 0.00542]: x ln 2 for |x| < 2^-7 (small_argument) or r ln 2 for
#     |r| <= 2^-7 (table_argument, k_rounding_bound); both paths prove it (small.g,
#     table.g), and that the code's tc = +-T lies within 1.03125 units of 2^-128 of tau.
#   delta: multiply_high(T, s) truncates |tc| s, and the sign comes after: the product
#     lies within a unit of 2^-127 of tc s, on either side.
#   S, the exact partial sum: sum of tau^i/(n + i)!, in [0, 1.003] for every n.
#   s - S: the induction hypothesis; the first s, the entry 1/13! alone, lies within a
#     unit.
# The code it follows, line by line:
#> code constexpr int fast_terms = 13;
#> code u128 c = high_words(exp2_reciprocal_factorials[n - 1]);
#> code u128 p = multiply_high(t, s);
#> code s = negative ? c - p : c + p;
@t127 = fixed<-127,dn>;

cc = t127(c);
p = tc * s + delta;
s1 = cc + p;
S1 = c + tau * S;

{ c in [0, 1] /\ tau in [-0.00542, 0.00542] /\ S in [0, 1.003] /\ delta in [-1b-127, 1b-127]
  /\ tc - tau in [-33b-133, 33b-133]               #> assumes exp2.t_error = 33b-133
  /\ s - S in [-41b-131, 41b-131]
  -> s1 - S1 in [-41b-131, 41b-131] }              #> proves exp2.series_error = 41b-131

s1 - S1 -> (cc - c) + delta + (tc - tau) * s + tau * (s - S);
