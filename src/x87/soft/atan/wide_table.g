# wide_angle for q >= 2^-6: the errors of d (wide_table_step) and of the angle
# arctan(j/64) + arctan d that it hands to angle_of, in 256 bits.
#
# Inputs, and where their intervals come from:
#   Q in [2^-6, 1), the exact quotient, as in fast_table.g.
#   q, the code's `fixed` = q x 2^255: the quotient's 256 digits (wide_quotient)
#     shifted once when the significands' quotient is below 1 (reduce), at most two units
#     below Q 2^(255 - e), shifted right by -e >= 1: Q - q in [0, 2^-254].
#   J = j/64 with j = floor(64 q): q - J in [0, 2^-6].
#   TJ = arctan(j/64) in [0, pi/4], the table's entry truncated to 256 bits (2^-254).
#   e3, e3w: what multiply_high of two 256-bit numbers leaves out, at most three units.
#   s0 = atan_quotient(w): within atan.wide_quotient_error of the polynomial P of 22
#     terms at W = D^2 (wide_quotient_step.g), P within atan.wide_remainder of
#     A = arctan(D)/D (series.sollya).
# The exact values: D = (Q - J)/(1 + Q J), arctan Q = TJ + D A.
# The code it follows, line by line:
#> code return shift_left(U256{r.quotient.digits, r.quotient.next()}, r.shift);
#> code auto j = static_cast<unsigned>(fixed.high >> 121);
#> code U256 numerator = fixed - U256{u128{j} << 121, 0};
#> code U256 product = U256{scaled.high * j + low.high, low.low} + U256{0, ((fixed.low & 63) * j) >> 6};
#> code U256 denominator = U256{u128{1} << 127, 0} + product;
#> code U256 arctan_d = multiply_high(step.d, atan_quotient(multiply_high(step.d, step.d)));
@t254 = fixed<-254,dn>;
@t255 = fixed<-255,dn>;
@t256 = fixed<-256,dn>;

N = q - J;                  # numerator: exact
den = 1 + t255(q * J);      # 1 + floor(q j/64 x 2^255): multiply_full, exact, then floored
d = t256(N / den);          # divide_fraction, bit by bit: the exact floor
NQ = Q - J;
denQ = 1 + Q * J;
D = NQ / denQ;

w = d * d - e3w;            # multiply_high(d, d)
W = D * D;

ad = d * s0 - e3;           # arctan_d = multiply_high(d, atan_quotient(w)), units of 2^-255
DA = D * A;

angle = t254(TJ) + t254(ad);    # all_words(atan_of_sixty_fourths[j]) + shift_right(arctan_d, 1)

{ Q in [1b-6, 1] /\ J in [1b-6, 0.99] /\ Q - q in [0, 1b-254] /\ q - J in [0, 1b-6]
  /\ TJ in [0, 0.79] /\ A in [0.9999, 1] /\ s0 in [0.99, 1.01]
  /\ e3 in [0, 3b-255] /\ e3w in [0, 3b-256]
  /\ s0 - P in [-19b-257, 19b-257]                 #> assumes atan.wide_quotient_error = 19b-257
  /\ P - A in [-1b-269, 1b-269]                    #> assumes atan.wide_remainder = 1b-269
  -> d - D in [-6b-256, 6b-256]                    #> proves wide_table_step_bound = 6b-256
  /\ w - W in [-13b-258, 13b-258]                  #> proves atan.wide_w_error = 13b-258
  /\ angle - (TJ + DA) in [-5b-254, 5b-254] }      #> proves wide_table_bound = 5b-254

N / den - D -> (N - NQ) / den - D * (den - denQ) / den { den <> 0, denQ <> 0 };
w - W -> (d - D) * (d + D) - e3w { denQ <> 0 };
ad - DA -> (d - D) * s0 + D * ((s0 - P) + (P - A)) - e3 { denQ <> 0 };
