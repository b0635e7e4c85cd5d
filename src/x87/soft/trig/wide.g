# trig_wide_approximation: z = t^2 in 256 bits, the nested series (wide_series_step.g), and
# the values handed on: the cosine the series shifted a place, the sine t's significand
# times the series, shifted one place or two.
#
# Inputs, and where their intervals come from:
#   m in [1, 2), t's significand, exact (at most 66 significant bits); sc = 2^e with
#     -33 <= e <= -1 (trig_tiny takes the smaller t, t < 1 after reduce_trig), and
#     t = m sc <= p/4 < 0.7854.
#   e3a, e3: what multiply_high of two 256-bit numbers leaves out, at most three units.
#   h = series(z): within trig.wide_series_error of the exact nested value H
#     (wide_series_step.g), H within trig.wide_sine_remainder or
#     trig.wide_cosine_remainder of F = sin t / t or cos t (series.sollya); sin t / t in
#     [0.9003, 1], cos t in [0.7071, 1].
#   The sine's product needs two places only when it is below 1: m h < 1, so m < 1.125
#     there (the b inputs).
# The code it follows, line by line:
#> code U256 z = shift >= 256 ? U256{0, 0} : shift_right(multiply_high(m, m), shift);
#> code if (a.cosine) return WideApproximation{a.negative, -1, shift_left(h, 1), trig::wide_bound};
#> code U256 product = multiply_high(m, h);
#> code int places = product.high >> 126 != 0 ? 1 : 2;
@t256 = fixed<-256,dn>;

Z = (m * sc) * (m * sc);
z = t256((m * m - e3a) * (sc * sc));    # shift_right(multiply_high(m, m), -(2e + 2))

p = m * h - e3;             # multiply_high(m, h): t's significand times sin t / t, 2^-254
pb = mb * hb - e3;

{ m in [1, 2] /\ sc in [1b-33, 1b-1] /\ m * sc in [0, 0.7854] /\ e3a in [0, 3b-254]
  /\ e3 in [0, 3b-254] /\ mb in [1, 1.125]
  /\ F in [0.9003, 1] /\ Fc in [0.7071, 1] /\ Fb in [0.9003, 1]
  /\ h - H in [-41b-258, 41b-258]                  #> assumes trig.wide_series_error = 41b-258
  /\ hc - Hc in [-41b-258, 41b-258]                #> assumes trig.wide_series_error = 41b-258
  /\ hb - Hb in [-41b-258, 41b-258]                #> assumes trig.wide_series_error = 41b-258
  /\ H - F in [-1b-280, 1b-280]                    #> assumes trig.wide_sine_remainder = 1b-280
  /\ Hb - Fb in [-1b-280, 1b-280]                  #> assumes trig.wide_sine_remainder = 1b-280
  /\ Hc - Fc in [-1b-274, 1b-274]                  #> assumes trig.wide_cosine_remainder = 1b-274
  -> z - Z in [-1b-254, 1b-254]                    #> proves trig.wide_z_error = 1b-254
  /\ Z in [0, 0.6169]
  /\ h - F in [-5b-254, 5b-254]                    #> proves wide_series_bound = 5b-254
  /\ hc - Fc in [-9b-254, 9b-254]                  #> proves wide_bound = 9b-254
  /\ p - m * F in [-9b-253, 9b-253]                #> proves wide_bound = 9b-253
  /\ pb - mb * Fb in [-9b-254, 9b-254] }           #> proves wide_bound = 9b-254

z - Z -> (z - (m * m - e3a) * (sc * sc)) - e3a * (sc * sc);
p - m * F -> m * ((h - H) + (H - F)) - e3;
pb - mb * Fb -> mb * ((hb - Hb) + (Hb - Fb)) - e3;
