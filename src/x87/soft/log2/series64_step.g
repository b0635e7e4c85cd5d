# series_of (128 bits), its terms from the sixth on, summed in 64 bits: one step of that
# Horner loop keeps the evaluation error within E = 2.25 units of 2^-63.
#
#   q' = series[n][0] -+ floor(u64 q / 2^64)   (the code: the sign is r's)
#   S' = c - r S,  c = log2(e)/(n + 1)         (exact)
#
# Inputs, and where their intervals come from:
#   c in [log2(e)/11, log2(e)/6] for n = 10..5; the table's entry is c rounded to nearest at
#     2^-255, and its first word that rounded to 2^-63.
#   r in [-2^-8, 2^-8] (|r| < 2^-8.9 after the reduction); ua = |r| as the code holds it,
#     in units of 2^-128, with sg = +-1 its sign (taken over [-1, 1]): ru = sg ua within
#     log2.u_error of r, as near_one.g and reduced.g prove; u64 = ua truncated to 64 bits.
#   S, the exact partial sum: c - r S'' with |r S''| <= 2^-8 x 0.25, in [0, 0.25].
#   q - S: the induction hypothesis; the first q, the entry for n = 11 alone, lies within
#     a unit.
# The code it follows, line by line:
#> code constexpr int fast_terms = 12;
#> code constexpr int split = 5;
#> code auto u64 = static_cast<std::uint64_t>(u >> 64);
#> code auto t = static_cast<std::uint64_t>((u128{u64} * q64) >> 64);
#> code q64 = r_negative ? series[n][0] + t : series[n][0] - t;
@t63 = fixed<-63,dn>;
@t64 = fixed<-64,dn>;
@n255 = fixed<-255,ne>;

cc = t63(n255(c));
u64 = t64(ua);
p = t63(u64 * q);
q1 = cc - sg * p;
ru = sg * ua;
S1 = c - r * S;

{ c in [0.131, 0.241] /\ S in [0, 0.25] /\ sg in [-1, 1] /\ ua in [0, 0x1.0001p-8]
  /\ r in [-1b-8, 1b-8]
  /\ ru - r in [-1b-126, 1b-126]                   #> assumes log2.u_error = 1b-126
  /\ q - S in [-9b-65, 9b-65]
  -> q1 - S1 in [-9b-65, 9b-65] }                #> proves log2.series64_error = 9b-65

q1 - S1 -> (cc - c) - sg * (p - u64 * q) - sg * (u64 - ua) * q - (ru - r) * q - r * (q - S);
