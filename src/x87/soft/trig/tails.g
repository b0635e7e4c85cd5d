# sine_tail and cosine_tail: the evaluation error of the series of 1 - sin x / x and
# 1 - cos x in z = x^2, and with their remainders (series.sollya) the error of each tail.
#
#   s = c9 - multiply_high_halves(z, c11); s = c7 - multiply_high(z, s); ...   (the code)
#
# Inputs, and where their intervals come from:
#   x in [0, 2^-7], exact: t itself for 2^-33 <= t < 2^-7 (small_sine, small_cosine: t has
#     at most 66 significant bits), or |d| = |t - j/64| <= 2^-7 (table_sine_cosine).
#   z = multiply_high(x, x) (shifted right for t): the exact x^2 truncated to 2^-128, the
#     shifts of a floor being the floor of the whole.
#   the coefficients: inverse_factorial(n) = floor((2^128 - 1)/n!), which for n >= 3 is
#     floor(2^128/n!) (n! divides no power of two), and 2^127 for n = 2 exactly: 1/n!
#     truncated to 2^-128. multiply_high_halves takes the high halves: each truncated to
#     2^-64 before their exact product.
# The exact values: TS and TC the polynomials with coefficients 1/n! at Z = x^2; T and C
# the true 1 - sin x / x and 1 - cos x, within trig.sine_remainder and
# trig.cosine_remainder of them.
# The code it follows, line by line:
#> code return n == 2 ? u128{1} << 127 : ~u128{0} / factorial(n);
#> code return high_half(a) * high_half(b);
#> code u128 s = c9 - multiply_high_halves(z, c11);
#> code s = c7 - multiply_high(z, s);
#> code s = c5 - multiply_high(z, s);
#> code s = c3 - multiply_high(z, s);
#> code u128 s = c10 - multiply_high_halves(z, c12);
#> code s = c8 - multiply_high_halves(z, s);
#> code s = c6 - multiply_high(z, s);
#> code s = c4 - multiply_high(z, s);
#> code s = c2 - multiply_high(z, s);
#> code return multiply_high(z, s);
#> code u128 z = multiply_high(t.m, t.m) >> shift;
#> code return Approximation{negative, -1, 0 - cosine_tail(z), trig::small_cosine_bound};
@t64 = fixed<-64,dn>;
@t128 = fixed<-128,dn>;

Z = x * x;
z = t128(Z);

k3 = t128(1/6);
k5 = t128(1/120);
k7 = t128(1/5040);
k9 = t128(1/362880);
k11 = t128(1/39916800);
s9 = k9 - t64(z) * t64(k11);
s7 = k7 - t128(z * s9);
s5 = k5 - t128(z * s7);
s3 = k3 - t128(z * s5);
ts = t128(z * s3);
S9 = 1/362880 - Z * (1/39916800);
S7 = 1/5040 - Z * S9;
S5 = 1/120 - Z * S7;
S3 = 1/6 - Z * S5;
TS = Z * S3;

k4 = t128(1/24);
k6 = t128(1/720);
k8 = t128(1/40320);
k10 = t128(1/3628800);
k12 = t128(1/479001600);
c10 = k10 - t64(z) * t64(k12);
c8 = k8 - t64(z) * t64(c10);
c6 = k6 - t128(z * c8);
c4 = k4 - t128(z * c6);
c2 = 1/2 - t128(z * c4);
tc = t128(z * c2);
C10 = 1/3628800 - Z * (1/479001600);
C8 = 1/40320 - Z * C10;
C6 = 1/720 - Z * C8;
C4 = 1/24 - Z * C6;
C2 = 1/2 - Z * C4;
TC = Z * C2;

{ x in [0, 1b-7]
  /\ TS - T in [-11301b-130, 11301b-130]           #> assumes trig.sine_remainder = 11301b-130
  /\ TC - C in [-1b-134, 1b-134]                   #> assumes trig.cosine_remainder = 1b-134
  -> ts - TS in [-5b-130, 5b-130]                  #> proves trig.sine_tail_eval = 5b-130
  /\ tc - TC in [-7b-130, 7b-130]                  #> proves trig.cosine_tail_eval = 7b-130
  /\ ts - T in [-2827b-128, 2827b-128]             #> proves sine_tail_bound = 2827b-128
  /\ tc - C in [-2b-128, 2b-128]                   #> proves cosine_tail_bound = 2b-128
  /\ (1 - tc) - (1 - C) in [-2b-128, 2b-128] }     #> proves small_cosine_bound = 2b-128

s9 - S9 -> (k9 - 1/362880) - (t64(z) - Z) * t64(k11) - Z * (t64(k11) - 1/39916800);
s7 - S7 -> (k7 - 1/5040) - (t128(z * s9) - z * s9) - (z - Z) * s9 - Z * (s9 - S9);
s5 - S5 -> (k5 - 1/120) - (t128(z * s7) - z * s7) - (z - Z) * s7 - Z * (s7 - S7);
s3 - S3 -> (k3 - 1/6) - (t128(z * s5) - z * s5) - (z - Z) * s5 - Z * (s5 - S5);
ts - TS -> (t128(z * s3) - z * s3) + (z - Z) * s3 + Z * (s3 - S3);
c10 - C10 -> (k10 - 1/3628800) - (t64(z) - Z) * t64(k12) - Z * (t64(k12) - 1/479001600);
c8 - C8 -> (k8 - 1/40320) - (t64(z) - Z) * t64(c10) - Z * (t64(c10) - C10);
c6 - C6 -> (k6 - 1/720) - (t128(z * c8) - z * c8) - (z - Z) * c8 - Z * (c8 - C8);
c4 - C4 -> (k4 - 1/24) - (t128(z * c6) - z * c6) - (z - Z) * c6 - Z * (c6 - C6);
c2 - C2 -> -(t128(z * c4) - z * c4) - (z - Z) * c4 - Z * (c4 - C4);
tc - TC -> (t128(z * c2) - z * c2) + (z - Z) * c2 + Z * (c2 - C2);
