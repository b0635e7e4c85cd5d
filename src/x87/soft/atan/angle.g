# angle_of and the angles of zeros and infinities: a constant or a table entry alone (pi,
# pi/2, arctan 1 = pi/4, or 0), and each reflection subtracting the angle from pi/2 or pi,
# adds the truncation of the constant it takes: high_words (units of 2^-126) on the fast
# path, all_words (units of 2^-254) on the wide one, of entries that are the exact
# constants truncated to 256 bits.
#   v - (c - a) = (trunc(c) - c) - (a' - a) for an angle a' within its own bound of a.
# Inputs: c, any of these constants, in [0, 4].
# The code it follows, line by line:
#> code if (r.swapped) angle = high_words(atan_half_pi) - angle, error += atan::reflection_bound;
#> code if (r.x_negative) angle = all_words(atan_pi) - angle, error += atan::reflection_bound;
@t126 = fixed<-126,dn>;
@t254 = fixed<-254,dn>;

{ c in [0, 4]
  -> t126(c) - c in [-1b-126, 1b-126]              #> proves constant_bound = 1b-126
  /\ t254(c) - c in [-1b-254, 1b-254]              #> proves constant_bound = 1b-254
  /\ t126(c) - c in [-1b-126, 1b-126]              #> proves reflection_bound = 1b-126
  /\ t254(c) - c in [-1b-254, 1b-254] }            #> proves reflection_bound = 1b-254
