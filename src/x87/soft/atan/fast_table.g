# fast_angle for q >= 2^-6: the errors of d (table_step), of arctan d and of the angle
# arctan(j/64) + arctan d that it hands to angle_of.
#
# Inputs, and where their intervals come from:
#   Q = y/x or x/y (reduce), the exact quotient: in [2^-6, 1) on this path (e >= -6; q = 1
#     takes the table's last entry alone, angle.g).
#   q, the code's q x 2^127 = m >> -e: m is the 64-bit quotient's digits shifted once when
#     the significands' quotient is below 1 (reduce), so at most two units of m's last bit
#     below Q 2^(127 - e); shifting right by -e >= 1 truncates once more: Q - q in
#     [0, 2^-126].
#   J = j/64 with j = floor(64 q): q - J in [0, 2^-6].
#   TJ = arctan(j/64), any angle in [0, pi/4]: the table's entry, truncated to 2^-126.
#   s0 = atan_quotient(w) for the code's w: within atan.quotient_error of the polynomial P
#     of eleven terms at W = D^2 (quotient_step.g), P within atan.fast_remainder of
#     A = arctan(D)/D (series.sollya), A in [0.9999, 1] for D <= 2^-6.
# The exact values: D = (Q - J)/(1 + Q J), arctan Q = TJ + arctan D = TJ + D A.
# The code it follows, line by line:
#> code int shift = (quotient.digits >> 127) != 0 ? 0 : 1;
#> code u128 q = r.m >> -r.e;
#> code auto j = static_cast<unsigned>(q >> 121);
#> code u128 numerator = q - (u128{j} << 121);
#> code u128 denominator = (u128{1} << 127) + (q >> 6) * j + (((q & 63) * j) >> 6);
#> code return {j, divide_fraction(numerator, denominator)};
#> code u128 arctan_d = multiply_high(step.d, atan_quotient(multiply_high(step.d, step.d)));
@t126 = fixed<-126,dn>;
@t127 = fixed<-127,dn>;
@t128 = fixed<-128,dn>;

N = q - J;                  # numerator: exact
den = 1 + t127(q * J);      # denominator: floor(q j/64) by the two products of table_step
d = t128(N / den);          # divide_fraction
NQ = Q - J;
denQ = 1 + Q * J;
D = NQ / denQ;

w = t128(d * d);            # multiply_high(d, d)
W = D * D;

ad = t127(d * s0);          # arctan_d = multiply_high(d, atan_quotient(w))
DA = D * A;

angle = t126(TJ) + t126(ad);    # high_words(atan_of_sixty_fourths[j]) + (arctan_d >> 1)

{ Q in [1b-6, 1] /\ J in [1b-6, 0.99] /\ Q - q in [0, 1b-126] /\ q - J in [0, 1b-6]
  /\ TJ in [0, 0.79] /\ A in [0.9999, 1] /\ s0 in [0.99, 1.01]
  /\ s0 - P in [-27b-131, 27b-131]                 #> assumes atan.quotient_error = 27b-131
  /\ P - A in [-1b-136, 1b-136]                    #> assumes atan.fast_remainder = 1b-136
  -> d - D in [-6b-128, 6b-128]                    #> proves table_step_bound = 6b-128
  /\ D in [0, 0x1.0001p-6]
  /\ w - W in [-5b-130, 5b-130]                    #> proves atan.w_error = 5b-130
  /\ ad - DA in [-4b-127, 4b-127]                  #> proves arctan_d_bound = 4b-127
  /\ angle - (TJ + DA) in [-4b-126, 4b-126] }      #> proves table_bound = 4b-126

N / den - D -> (N - NQ) / den - D * (den - denQ) / den { den <> 0, denQ <> 0 };
