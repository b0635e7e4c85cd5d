# reduced (128 bits), X = 2^k M elsewhere: r = M c_j - 1, Q(r) by series_of as in
# near_one.g, and log2 X = k + log2(1/c_j) + r Q(r) summed in units of 2^-108.
#
# Inputs, and where their intervals come from:
#   Xt in [1, 2), the argument's significand as a value (argument_of: x's own;
#     argument_of_one_plus: 1 + x, its 256 bits M within a unit of 2^-255 below it); mv, the
#     code's M.high, truncated: Xt - mv in [0, 2^-127 + 2^-255].
#   c = c_j 2^-16 in [0.5, 0.9981], j the top eight bits of M's fraction; r = Xt c - 1 lies
#     in [-275 x 2^-17, 275 x 2^-17] (the table maker checks |M c_j - 1| < 2^-8.9 at both
#     ends of every interval, and Xt lies past mv's by under 2^-126).
#   z = floor(mv c_j 2^111) (multiply_full, shifted by 16), r's value as the code holds it:
#     ru = z - 1, exact; the code's u = |ru| and its sign.
#   d_n, dq: multiply_high truncates u q, and the sign comes after: within a unit of
#     2^-127 of ru q on either side; ds likewise for the shift of |r| Q to units of 2^-108.
#   c_n, S5, q5 as in near_one.g; S0 = P(r), within log2.reduced_remainder of
#     Q(r) (series.sollya); Q(r) in [1.43, 1.46].
#   Lc = -log2(c_j) in [0, 1]: the table's entry rounded to nearest at 2^-256, its leading
#     words shifted to units of 2^-108. k, an integer, adds nothing to the error.
# The code it follows, line by line:
#> code u128 z = shift_right(multiply_full(m, reciprocal[j]), 16).low;
#> code u128 u = (r_negative ? one - z : z - one) << 1;
#> code u128 rq = multiply_high(u, series_of(u, r_negative));
#> code auto t = static_cast<__int128>(high_words(log2_of_inverse[j]) >> 20);
#> code auto s = static_cast<__int128>(rq >> 19);
#> code __int128 sum = k + t + (r_negative ? -s : s);
@t108 = fixed<-108,dn>;
@t127 = fixed<-127,dn>;
@n255 = fixed<-255,ne>;
@n256 = fixed<-256,ne>;

r = Xt * c - 1;
z = t127(mv * c);
ru = z - 1;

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

rq = ru * q0 + dq;          # +-multiply_high(u, series_of(u)): r Q(r) in units of 2^-127
t = t108(n256(Lc));         # high_words(log2_of_inverse[j]) >> 20
s = rq + ds;                # +-(|rq| >> 19)
sum = t + s;
L = Lc + r * Qr;            # log2 X - k

{ Xt in [1, 2] /\ Xt - mv in [0, 0x1.00000000000000000000000000000001p-127]
  /\ c in [0.5, 0.9981] /\ r in [-275b-17, 275b-17] /\ Qr in [1.43, 1.46] /\ Lc in [0, 1]
  /\ c0 in [1.44269, 1.44270] /\ c1 in [0.72134, 0.72135] /\ c2 in [0.48089, 0.48090]
  /\ c3 in [0.36067, 0.36068] /\ c4 in [0.28853, 0.28854]
  /\ d4 in [-1b-127, 1b-127] /\ d3 in [-1b-127, 1b-127] /\ d2 in [-1b-127, 1b-127]
  /\ d1 in [-1b-127, 1b-127] /\ d0 in [-1b-127, 1b-127] /\ dq in [-1b-127, 1b-127]
  /\ ds in [-1b-108, 1b-108] /\ S5 in [0, 0.25]
  /\ q5 - S5 in [-9b-65, 9b-65]                    #> assumes log2.series64_error = 9b-65
  /\ S0 - Qr in [-1b-109, 1b-109]                  #> assumes log2.reduced_remainder = 1b-109
  -> ru - r in [-1b-126, 1b-126]                   #> proves log2.u_error = 1b-126
  /\ q0 - Qr in [-1b-105, 1b-105]                  #> proves reduced_series_bound = 1b-105
  /\ sum - L in [-3b-108, 3b-108] }                #> proves reduced_bound = 3b-108

ru - r -> (z - mv * c) - (Xt - mv) * c;
q4 - S4 -> (t127(n255(c4)) - c4) - (ru - r) * q5 - r * (q5 - S5) - d4;
q3 - S3 -> (t127(n255(c3)) - c3) - (ru - r) * q4 - r * (q4 - S4) - d3;
q2 - S2 -> (t127(n255(c2)) - c2) - (ru - r) * q3 - r * (q3 - S3) - d2;
q1 - S1 -> (t127(n255(c1)) - c1) - (ru - r) * q2 - r * (q2 - S2) - d1;
q0 - S0 -> (t127(n255(c0)) - c0) - (ru - r) * q1 - r * (q1 - S1) - d0;
sum - L -> (t - Lc) + (ru - r) * q0 + r * ((q0 - S0) + (S0 - Qr)) + dq + ds;
