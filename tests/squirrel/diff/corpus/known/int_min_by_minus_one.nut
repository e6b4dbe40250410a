// known: int-min-by-minus-one
// The most negative integer divided by -1 wraps to itself; modulo -1 is 0.
local min = -9223372036854775807 - 1, m1 = -1;
print((min / m1) + " " + (min % m1) + "\n");
local x = min; x /= m1; print(x + "\n");
local y = min; y %= m1; print(y + "\n");
print((min / 1) + " " + (7 / m1) + " " + (7 % m1) + " " + (-7 % m1) + "\n");
