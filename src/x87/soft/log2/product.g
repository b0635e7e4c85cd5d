# times_y, fast and wide: the product of y by log2 X. With y's significand y in [1, 2) and
# log2 X's m in [1, 2), the product's last bit weighs twice m's: an error of E units of
# m's last bit is at most E units of the product's, and the product's own truncation adds
# the rest.
#   fast: multiply_high_64(y's 64 bits, m) is the exact product truncated to 2^-126;
#   wide: multiply_high(U256{y.m, 0}, m) lies at most three units of 2^-254 below it.
# Inputs: y, m in [1, 2]; Lg, the true log2 X scaled as m, with m - Lg within a unit of m's
# last bit (2^-127 fast, 2^-255 wide); e3 in [0, 3 x 2^-254].
# The code it follows, line by line:
#> code u128 p = multiply_high_64(static_cast<std::uint64_t>(high_half(y.m)), m);
#> code u128 p_error = error + log2::product_bound;
#> code U256 p = multiply_high(U256{y.m, 0}, m);
#> code u128 p_error = error + log2::wide_product_bound;
@t126 = fixed<-126,dn>;

p = t126(y * m);
pw = y * m - e3;

{ y in [1, 2] /\ m in [1, 2] /\ e3 in [0, 3b-254]
  /\ m - Lg in [-1b-127, 1b-127] /\ mw - Lg in [-1b-255, 1b-255]
  -> p - y * m in [-1b-126, 1b-126]                #> proves product_bound = 1b-126
  /\ y * (m - Lg) in [-1b-126, 1b-126]
  /\ pw - y * m in [-3b-254, 3b-254]               #> proves wide_product_bound = 3b-254
  /\ y * (mw - Lg) in [-1b-254, 1b-254] }

pw - y * m -> -e3;
