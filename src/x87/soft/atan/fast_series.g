# fast_angle for q < 2^-6 (the series alone): the error of the product p = q (arctan q)/q
# as the path hands it on, and of the same value as a fixed-point angle for angle_of.
#
# Inputs, and where their intervals come from:
#   Q = y/x or x/y (reduce), the exact quotient: Q = M 2^e with M in [1, 2) and e <= -7 on
#     this path, so Q < 2^-6; sc = 2^e in (0, 2^-7].
#   m, the code's normalized digits as a value in [1, 2): the 64-bit quotient's digits,
#     shifted once when the significands' quotient is below 1 (reduce): M - m in
#     [0, 2^-126], two units of its last bit.
#   qf, the code's `fixed` = m >> -(e + 1), Q in units of 2^-128: a further truncation, and
#     m's two units shrunk by at least 2^-6: Q - qf in [0, (1 + 2^-5) 2^-128].
#   s0 = atan_quotient(w): within atan.quotient_error of the polynomial P at W = Q^2
#     (quotient_step.g), P within atan.fast_remainder of A = arctan(Q)/Q (series.sollya),
#     A in [0.9999, 1].
# The exact values: arctan Q = Q A = M A sc.
# The code it follows, line by line:
#> code u128 fixed = shift >= 128 ? 0 : r.m >> shift;
#> code u128 p = multiply_high(r.m, atan_quotient(multiply_high(fixed, fixed)));
#> code return angle_of(r, -r.e >= 128 ? 0 : p >> -r.e, atan::series_angle_bound);
@t126 = fixed<-126,dn>;
@t128 = fixed<-128,dn>;

w = t128(qf * qf);          # multiply_high(fixed, fixed)
W = Q * Q;

p = t126(m * s0);           # multiply_high(r.m, atan_quotient(w)), in units of 2^-126
MA = M * A;

angle = t126(p * sc);       # p >> -e: the same value in units of 2^-126

{ M in [1, 2] /\ M - m in [0, 1b-126] /\ Q in [0, 1b-6] /\ Q - qf in [0, 33b-133]
  /\ sc in [0, 1b-7] /\ A in [0.9999, 1] /\ s0 in [0.99, 1.01]
  /\ s0 - P in [-27b-131, 27b-131]                 #> assumes atan.quotient_error = 27b-131
  /\ P - A in [-1b-136, 1b-136]                    #> assumes atan.fast_remainder = 1b-136
  -> w - W in [-5b-130, 5b-130]                    #> proves atan.w_error = 5b-130
  /\ p - MA in [-5b-126, 5b-126]                   #> proves series_bound = 5b-126
  /\ angle - MA * sc in [-2b-126, 2b-126] }        #> proves series_angle_bound = 2b-126

