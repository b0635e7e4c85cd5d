# reduced (256 bits), X = 2^k M elsewhere: r = M c_j - 1 in 256 bits, Q(r) by series_of
# (wide_series_step.g), and log2 X = k + log2(1/c_j) + r Q(r) summed in units of 2^-236.
#
# Inputs, and where their intervals come from:
#   Xt in [1, 2), the argument's significand as a value; Mv, the code's 256-bit M: exact,
#     or (1 + x too long for 256 bits, argument_of_one_plus) under a unit of 2^-255 below.
#   c = c_j 2^-16 in [0.5, 0.9981]; r = Xt c - 1 in [-275 x 2^-17, 275 x 2^-17], as in
#     reduced.g.
#   er: r as the code computes it, M.high c_j exactly and M.low c_j truncated to units of
#     2^-263, lies at most two units of 2^-263 below Mv c - 1; then u = |r| in units of
#     2^-256, truncated once more (du, with r's sign).
#   q0 = series_of(u): within log2.wide_series_error of P(r), P(r) within
#     log2.wide_reduced_remainder of Q(r) (series.sollya), Q(r) in [1.43, 1.46].
#   dq: multiply_high(u, q) lies at most three units of 2^-255 below u q, with r's sign
#     after; ds: the shift of |r| Q to units of 2^-236, truncated, with r's sign.
#   Lc = -log2(c_j) in [0, 1]: the table's entry rounded to nearest at 2^-256, shifted to
#     units of 2^-236. k, an integer, adds nothing to the error.
# The code it follows, line by line:
#> code shift_left(multiply_full(x.M.high, c), 120) + shift_right(multiply_full(x.M.low, c), 8);
#> code U256 u = shift_right(r_negative ? negated(r) : r, 7);
#> code U256 rq = multiply_high(u, series_of(u, r_negative));
#> code U256 t = shift_right(all_words(log2_of_inverse[j]), 20);
#> code U256 s = shift_right(rq, 19);
#> code U256 sum = (x.k < 0 ? negated(k) : k) + t + (r_negative ? negated(s) : s);
@t236 = fixed<-236,dn>;
@n256 = fixed<-256,ne>;

r = Xt * c - 1;
rc = Mv * c - 1 - er;
ru = rc + du;

rq = ru * q0 + dq;          # +-multiply_high(u, series_of(u)): r Q(r) in units of 2^-255
t = t236(n256(Lc));         # shift_right(all_words(log2_of_inverse[j]), 20)
s = rq + ds;                # +-shift_right(|rq|, 19)
sum = t + s;
L = Lc + r * Qr;            # log2 X - k

{ Xt in [1, 2] /\ Xt - Mv in [0, 1b-255] /\ c in [0.5, 0.9981] /\ r in [-275b-17, 275b-17]
  /\ er in [0, 2b-263] /\ du in [-1b-256, 1b-256] /\ dq in [-3b-255, 3b-255]
  /\ ds in [-1b-236, 1b-236] /\ Qr in [1.43, 1.46] /\ Lc in [0, 1] /\ q0 in [1.4, 1.5]
  /\ q0 - P in [-13b-256, 13b-256]                 #> assumes log2.wide_series_error = 13b-256
  /\ P - Qr in [-1b-262, 1b-262]                   #> assumes log2.wide_reduced_remainder = 1b-262
  -> ru - r in [-1b-254, 1b-254]                   #> proves log2.wide_u_error = 1b-254
  /\ q0 - Qr in [-8b-255, 8b-255]                  #> proves wide_reduced_series_bound = 8b-255
  /\ sum - L in [-3b-236, 3b-236] }                #> proves wide_reduced_bound = 3b-236

ru - r -> (Mv - Xt) * c - er + du;
sum - L -> (t - Lc) + (ru - r) * q0 + r * ((q0 - P) + (P - Qr)) + dq + ds;
