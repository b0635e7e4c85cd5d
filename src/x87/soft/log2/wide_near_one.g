# near_one (256 bits), X = 1 + r with |r| <= 2^-8: Q(r) by series_of in 256 bits
# (wide_series_step.g), and log2 X = r Q(r) as the product m of r by Q.
#
# Inputs, and where their intervals come from:
#   R = |r| in (0, 2^-8], sg = +-1 its sign (taken over [-1, 1]), r = sg R; rm in [1, 2),
#     r's 64-bit significand, as in near_one.g.
#   u = floor(R 2^256), the code's shift_right(U256{r_m, 0}, -(e + 1)).
#   q0 = series_of(u): within log2.wide_series_error of P(r), the polynomial of 29 terms,
#     which lies within log2.wide_remainder of Q(r) (series.sollya), Q(r) in [1.43, 1.45].
#   e3: what multiply_high of two 256-bit numbers leaves out, at most three units.
# The code it follows, line by line:
#> code U256 u = shift >= 256 ? U256{0, 0} : shift_right(r, shift);
#> code U256 m = multiply_high(r, q);
@t256 = fixed<-256,dn>;

r = sg * R;
ru = sg * t256(R);
m = rm * q0 - e3;           # multiply_high(r, q): r_m Q in units of 2^-254

{ R in [0, 1b-8] /\ sg in [-1, 1] /\ rm in [1, 2] /\ Qr in [1.43, 1.45] /\ e3 in [0, 3b-254]
  /\ q0 - P in [-13b-256, 13b-256]                 #> assumes log2.wide_series_error = 13b-256
  /\ P - Qr in [-1b-236, 1b-236]                   #> assumes log2.wide_remainder = 1b-236
  -> ru - r in [-1b-254, 1b-254]                   #> proves log2.wide_u_error = 1b-254
  /\ q0 - Qr in [-1b-231, 1b-231]                  #> proves wide_series_bound = 1b-231
  /\ m - rm * Qr in [-16777219b-254, 16777219b-254] }   #> proves wide_near_one_bound = 16777219b-254

m - rm * Qr -> rm * ((q0 - P) + (P - Qr)) - e3;
