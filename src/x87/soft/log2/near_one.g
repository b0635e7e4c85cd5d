# near_one (128 bits), X = 1 + r with |r| <= 2^-8: Q(r) = log2(1 + r)/r by series_of, its
# first five terms in 128 bits after the rest in 64 (series64_step.g), and log2 X = r Q(r)
# as the product m of r's digits by Q.
#
#   q_n = high_words(series[n]) -+ multiply_high(u, q_(n + 1)),  n = 4..0   (the code)
#   S_n = c_n - r S_(n + 1),  c_n = log2(e)/(n + 1)                        (exact)
#
# Inputs, and where their intervals come from:
#   R = |r| in (0, 2^-8] (argument_of, argument_of_one_plus), sg = +-1 its sign (taken over
#     [-1, 1]), r = sg R; rm in [1, 2), r's 64-bit significand: r = +-rm 2^e exactly.
#   u = floor(R 2^128), the code's r_m >> -(e + 1): exact but for that truncation.
#   d_n: multiply_high truncates u q, and the sign comes after: within a unit of 2^-127 of
#     ru q on either side.
#   c_n, each in an enclosure; the table's entry is c_n rounded to nearest at 2^-255, and
#     high_words truncates that to 2^-127.
#   S5 in [0, 0.25], the exact sum of the terms from the sixth on (series64_step.g), q5
#     the code's 64-bit sum, within log2.series64_error of it.
#   S0 = P(r), within log2.remainder of Q(r) (series.sollya); Q(r) in [1.43, 1.45].
# The code it follows, line by line:
#> code u128 u = shift >= 128 ? 0 : x.r_m >> shift;
#> code u128 t = multiply_high(u, q);
#> code u128 b = high_words(series[n]);
#> code q = r_negative ? b + t : b - t;
#> code u128 m = multiply_high_64(static_cast<std::uint64_t>(high_half(x.r_m)), q);
#> code return a * high_half(b) + ((a * low_half(b)) >> 64);
@t126 = fixed<-126,dn>;
@t127 = fixed<-127,dn>;
@t128 = fixed<-128,dn>;
@n255 = fixed<-255,ne>;

r = sg * R;
ua = t128(R);
ru = sg * ua;

q4 = t127(n255(c4)) - (ru * q5 + d4);
q3 = t127(n255(c3)) - (ru * q4 + d3);
q2 = t127(n255(c2)) - (ru * q3 + d2);
q1 = t127(n255(c1)) - (ru * q2 + d1);
q0 = t127(n255(c0)) - (ru * q1 + d0);
S4 = c4 - r * S5;
S3 = c3 - r * S4;
S2 = c2 - r * S3;
S1 = c1 - r * S2;
S0 = c0 - r * S1;

m = t126(rm * q0);          # multiply_high_64(r's digits, q): r_m Q in units of 2^-126

{ R in [0, 1b-8] /\ sg in [-1, 1] /\ rm in [1, 2] /\ Qr in [1.43, 1.45]
  /\ c0 in [1.44269, 1.44270] /\ c1 in [0.72134, 0.72135] /\ c2 in [0.48089, 0.48090]
  /\ c3 in [0.36067, 0.36068] /\ c4 in [0.28853, 0.28854]
  /\ d4 in [-1b-127, 1b-127] /\ d3 in [-1b-127, 1b-127] /\ d2 in [-1b-127, 1b-127]
  /\ d1 in [-1b-127, 1b-127] /\ d0 in [-1b-127, 1b-127]
  /\ S5 in [0, 0.25]
  /\ q5 - S5 in [-9b-65, 9b-65]                    #> assumes log2.series64_error = 9b-65
  /\ S0 - Qr in [-1b-99, 1b-99]                    #> assumes log2.remainder = 1b-99
  -> ru - r in [-1b-126, 1b-126]                   #> proves log2.u_error = 1b-126
  /\ ua in [0, 0x1.0001p-8]
  /\ q0 - Qr in [-1b-95, 1b-95]                    #> proves series_bound = 1b-95
  /\ m - rm * Qr in [-4294967297b-126, 4294967297b-126] } #> proves near_one_bound = 4294967297b-126

q4 - S4 -> (t127(n255(c4)) - c4) - (ru - r) * q5 - r * (q5 - S5) - d4;
q3 - S3 -> (t127(n255(c3)) - c3) - (ru - r) * q4 - r * (q4 - S4) - d3;
q2 - S2 -> (t127(n255(c2)) - c2) - (ru - r) * q3 - r * (q3 - S3) - d2;
q1 - S1 -> (t127(n255(c1)) - c1) - (ru - r) * q2 - r * (q2 - S2) - d1;
q0 - S0 -> (t127(n255(c0)) - c0) - (ru - r) * q1 - r * (q1 - S1) - d0;
