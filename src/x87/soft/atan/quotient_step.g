# atan_quotient (128 bits), one step of its Horner loop: the evaluation error of the series
# of arctan(d)/d in w = d^2 stays within E = 1.6875 units of 2^-127 from step to step.
#
#   s' = high_words(atan_odd_reciprocals[k]) - multiply_high(w, s)     (the code)
#   S' = c - W S,  c = 1/(2k + 1)                                      (the exact step)
#
# Inputs, and where their intervals come from:
#   c in [1/21, 1]: the coefficients of eleven terms; high_words truncates the 256-bit entry
#     (itself truncated), which is truncating c to 128 bits: cc below.
#   W = D^2 in [0, 2^-12 (1 + 2^-100)]: D < 2^-6 on the series path (reduce: the quotient
#     below 2^-6 when e <= -7), D <= 2^-6 + 2^-126 on the table path (fast_table.g).
#   w, the code's d^2 (multiply_high, truncated): within 1.25 units of 2^-128 of W, which
#     fast_table.g and fast_series.g prove for their own d.
#   S, the exact partial sum: 1/(2k + 1) - W S'' with W S'' <= 2^-12, so in [0, 1].
#   s - S: the induction hypothesis. The first s, the entry for k = 10 alone, lies within
#     a unit of 2^-127 of S = 1/21, inside E: so every s does, s_0 included.
# The code it follows, line by line:
#> code constexpr int fast_terms = 11;
#> code s = high_words(atan_odd_reciprocals[k]) - multiply_high(w, s);
@trunc = fixed<-127,dn>;

cc = trunc(c);
p = trunc(w * s);
s1 = cc - p;
S1 = c - W * S;

{ c in [0.047, 1] /\ W in [0, 0x1.0001p-12] /\ S in [0, 1]
  /\ w - W in [-5b-130, 5b-130]                      #> assumes atan.w_error = 5b-130
  /\ s - S in [-27b-131, 27b-131]
  -> s1 - S1 in [-27b-131, 27b-131] }                #> proves atan.quotient_error = 27b-131
