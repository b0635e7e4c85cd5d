# series_of (256 bits), one step of its Horner loop: the evaluation error of the 29 terms
# stays within E = 6.5 units of 2^-255 from step to step.
#
#   q' = all_words(series[n]) -+ multiply_high(u, q)   (the code: the sign is r's)
#   S' = c - r S,  c = log2(e)/(n + 1)                 (exact)
#
# Inputs, and where their intervals come from:
#   c in [log2(e)/29, log2(e)], the table's entry c rounded to nearest at 2^-255.
#   r in [-2^-8, 2^-8] (|r| < 2^-8.9 after the reduction); ru, the code's +-u, within
#     log2.wide_u_error of r, as wide_near_one.g and wide_reduced.g prove.
#   delta: multiply_high of two 256-bit numbers lies at most three units below the exact
#     product, and the sign comes after: within three units of ru q on either side.
#   S, the exact partial sum: c - r S'' with |r S''| <= 2^-8 x 1.45, in [0, 1.45].
#   q - S: the induction hypothesis; the first q, the entry for n = 28 alone, lies within
#     half a unit.
# The code it follows, line by line:
#> code constexpr int wide_terms = 29;
#> code U256 t = multiply_high(u, q);
#> code U256 b = all_words(series[n]);
@n255 = fixed<-255,ne>;

cc = n255(c);
q1 = cc - (ru * q + delta);
S1 = c - r * S;

{ c in [0.049, 1.4427] /\ S in [0, 1.45] /\ r in [-1b-8, 1b-8] /\ delta in [-3b-255, 3b-255]
  /\ ru - r in [-1b-254, 1b-254]                   #> assumes log2.wide_u_error = 1b-254
  /\ q - S in [-13b-256, 13b-256]
  -> q1 - S1 in [-13b-256, 13b-256] }              #> proves log2.wide_series_error = 13b-256

q1 - S1 -> (cc - c) - (ru - r) * q - r * (q - S) - delta;
