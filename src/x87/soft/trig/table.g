# table_sine_cosine, 2^-7 <= t <= p/4: t = j/64 + d, and
#   sin t = s_j - s_j (1 - cos d) + c_j sin d,  cos t = c_j - c_j (1 - cos d) - s_j sin d,
# summed in units of 2^-128.
#
# Inputs, and where their intervals come from:
#   d in [-2^-7, 2^-7], exact: t exact in units of 2^-128 (approximation: t has at most 66
#     significant bits, shifted right by at most 6 places), j = floor(64 t + 1/2) in
#     1 ... 50 (t <= p/4 < 50.27/64), d = t - j/64.
#   SJ = sin(j/64) in [0.0156, 0.7054], CJ = cos(j/64) in [0.7, 1]; the table's entries
#     (trig::table_points) are them rounded to nearest at 2^-128.
#   ts, tc, the code's sine_tail(z) and cosine_tail(z) at z = multiply_high(|d|, |d|):
#     within sine_tail_bound and cosine_tail_bound of T = 1 - sin d / d and C = 1 - cos d
#     (tails.g), T in [0, 2^-14/6], C in [0, 2^-15].
#   e1, e2: multiply_high truncates |d| ts and the entry times |sin d|, the sign of d
#     coming after: each within a unit of 2^-128 on either side.
# The code it follows, line by line:
#> code std::uint64_t j = static_cast<std::uint64_t>((t + (u128{1} << 121)) >> 122);
#> code u128 d = d_negative ? point - t : t - point;
#> code u128 z = multiply_high(d, d);
#> code u128 sine_d = d - multiply_high(d, sine_tail(z));
#> code u128 one_minus_cosine_d = cosine_tail(z);
#> code u128 left = p.sine - multiply_high(p.sine, one_minus_cosine_d);
#> code u128 right = multiply_high(p.cosine, sine_d);
#> code value = d_negative ? left - right : left + right;
#> code u128 left = p.cosine - multiply_high(p.cosine, one_minus_cosine_d);
#> code u128 right = multiply_high(p.sine, sine_d);
#> code value = d_negative ? left + right : left - right;
@n128 = fixed<-128,ne>;
@t128 = fixed<-128,dn>;

S = n128(SJ);
Cj = n128(CJ);
sd = d * (1 - ts) + e1;             # sine_d, with d's sign
SD = d * (1 - T);                   # sin d

sine = (S - t128(S * tc)) + (Cj * sd + e2);
cosine = (Cj - t128(Cj * tc)) - (S * sd + e2);
SINE = SJ * (1 - C) + CJ * SD;
COSINE = CJ * (1 - C) - SJ * SD;

{ d in [-1b-7, 1b-7] /\ SJ in [0.0156, 0.7054] /\ CJ in [0.7, 1]
  /\ T in [0, 0.0000102] /\ C in [0, 1b-15]
  /\ e1 in [-1b-128, 1b-128] /\ e2 in [-1b-128, 1b-128]
  /\ ts - T in [-2827b-128, 2827b-128]             #> assumes sine_tail_bound = 2827b-128
  /\ tc - C in [-2b-128, 2b-128]                   #> assumes cosine_tail_bound = 2b-128
  -> sine - SINE in [-1b-123, 1b-123]              #> proves table_bound = 1b-123
  /\ cosine - COSINE in [-1b-123, 1b-123] }        #> proves table_bound = 1b-123

sd - SD -> -d * (ts - T) + e1;
sine - SINE -> (S - SJ) * (1 - tc) - (t128(S * tc) - S * tc) - SJ * (tc - C)
               + (Cj - CJ) * sd + CJ * (sd - SD) + e2;
cosine - COSINE -> (Cj - CJ) * (1 - tc) - (t128(Cj * tc) - Cj * tc) - CJ * (tc - C)
                   - (S - SJ) * sd - SJ * (sd - SD) - e2;
