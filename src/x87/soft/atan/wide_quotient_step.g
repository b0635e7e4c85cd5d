# atan_quotient (256 bits), one step of its Horner loop: the evaluation error of the series
# of arctan(d)/d in w = d^2 stays within E = 4.75 units of 2^-255 from step to step.
#
#   s' = all_words(atan_odd_reciprocals[k]) - multiply_high(w, s)      (the code)
#   S' = c - W S,  c = 1/(2k + 1)                                      (the exact step)
#
# Inputs, and where their intervals come from:
#   c in [1/43, 1]: the coefficients of 22 terms; the table's entry is c truncated to
#     256 bits.
#   W = D^2 in [0, 2^-12 (1 + 2^-100)], as for the fast path (quotient_step.g).
#   w, the code's d^2: within 3.25 units of 2^-256 of W, which wide_table.g and
#     wide_series.g prove for their own d.
#   e3: multiply_high of two 256-bit numbers leaves out the lowest partial product and
#     truncates two more: its result lies at most three units below the exact product.
#   S, the exact partial sum: in [0, 1] (quotient_step.g).
#   s - S: the induction hypothesis; the first s, the entry for k = 21, lies within a
#     unit.
# The code it follows, line by line:
#> code constexpr int wide_terms = 22;
#> code s = all_words(atan_odd_reciprocals[k]) - multiply_high(w, s);
@trunc = fixed<-255,dn>;

cc = trunc(c);
p = w * s - e3;
s1 = cc - p;
S1 = c - W * S;

{ c in [0.023, 1] /\ W in [0, 0x1.0001p-12] /\ S in [0, 1] /\ e3 in [0, 3b-255]
  /\ w - W in [-13b-258, 13b-258]                  #> assumes atan.wide_w_error = 13b-258
  /\ s - S in [-19b-257, 19b-257]
  -> s1 - S1 in [-19b-257, 19b-257] }              #> proves atan.wide_quotient_error = 19b-257

s1 - S1 -> (cc - c) + e3 - (w - W) * s - W * (s - S);
