# series (256 bits), one step of its loop: h' = 1 - divide_small(multiply_high(z, h), D)
# keeps the evaluation error of the nested series within E = 5.125 units of 2^-255.
#
#   H' = 1 - Z H / D,  D = a (a + 1), a = 2n + first - 2                    (exact)
#
# Inputs, and where their intervals come from:
#   D in [2, 56 x 57]: a runs from 1 (the cosine's last step) to 56.
#   Z = t^2 in [0, 0.6169]: t <= p/4 (reduce_trig); z, the code's, within
#     trig.wide_z_error below it (wide.g).
#   e3: multiply_high lies at most three units of 2^-255 below z h; eq: divide_small
#     truncates the quotient, at most a unit below.
#   H, the exact nested value so far: 1 - Z H''/D with Z/D <= 0.31, so in [0.69, 1].
#   h - H: the induction hypothesis; the loop starts from h = H = 1 exactly.
# The code it follows, line by line:
#> code h = one - divide_small(multiply_high(z, h), a * (a + 1));
#> code auto a = static_cast<std::uint64_t>(2 * n + first - 2);
h1 = 1 - ((z * h - e3) / D - eq);
H1 = 1 - Z * H / D;

{ D in [2, 3192] /\ Z in [0, 0.6169] /\ H in [0.69, 1] /\ e3 in [0, 3b-255] /\ eq in [0, 1b-255]
  /\ z - Z in [-1b-254, 0]                         #> assumes trig.wide_z_error = 1b-254
  /\ h - H in [-41b-258, 41b-258]
  -> h1 - H1 in [-41b-258, 41b-258] }              #> proves trig.wide_series_error = 41b-258

h1 - H1 -> -((z - Z) * h + Z * (h - H) - e3) / D + eq { D <> 0 };
