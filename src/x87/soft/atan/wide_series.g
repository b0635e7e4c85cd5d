# wide_angle for q < 2^-6 (the series alone): the error of the product p = q (arctan q)/q
# in 256 bits, and of the same value as a fixed-point angle for angle_of.
#
# Inputs, and where their intervals come from:
#   Q = M 2^e, M in [1, 2), e <= -7, sc = 2^e in (0, 2^-7], as in fast_series.g.
#   m, the code's q: the quotient's 256 digits (wide_quotient) as a value in [1, 2),
#     shifted once when the significands' quotient is below 1 (reduce): M - m in
#     [0, 2^-254].
#   qf, the code's `fixed` = shift_right(q, -(e + 1)), Q in units of 2^-256: Q - qf in
#     [0, (1 + 2^-5) 2^-256].
#   e3, e3w: what multiply_high of two 256-bit numbers leaves out, at most three units.
#   s0 = atan_quotient(w): within atan.wide_quotient_error of P at W = Q^2
#     (wide_quotient_step.g), P within atan.wide_remainder of A = arctan(Q)/Q.
# The code it follows, line by line:
#> code U256 fixed = shift >= 256 ? U256{0, 0} : shift_right(q, shift);
#> code U256 p = multiply_high(q, atan_quotient(multiply_high(fixed, fixed)));
@t254 = fixed<-254,dn>;

w = qf * qf - e3w;          # multiply_high(fixed, fixed)
W = Q * Q;

p = m * s0 - e3;            # multiply_high(q, atan_quotient(w)), in units of 2^-254
MA = M * A;

angle = t254(p * sc);       # shift_right(p, -e): the same value in units of 2^-254

{ M in [1, 2] /\ M - m in [0, 1b-254] /\ Q in [0, 1b-6] /\ Q - qf in [0, 33b-261]
  /\ sc in [0, 1b-7] /\ A in [0.9999, 1] /\ s0 in [0.99, 1.01]
  /\ e3 in [0, 3b-254] /\ e3w in [0, 3b-256]
  /\ s0 - P in [-19b-257, 19b-257]                 #> assumes atan.wide_quotient_error = 19b-257
  /\ P - A in [-1b-269, 1b-269]                    #> assumes atan.wide_remainder = 1b-269
  -> w - W in [-13b-258, 13b-258]                  #> proves atan.wide_w_error = 13b-258
  /\ p - MA in [-10b-254, 10b-254]                 #> proves wide_series_bound = 10b-254
  /\ angle - MA * sc in [-2b-254, 2b-254] }        #> proves wide_series_angle_bound = 2b-254

w - W -> (qf - Q) * (qf + Q) - e3w;
p - MA -> (m - M) * s0 + M * ((s0 - P) + (P - A)) - e3;
