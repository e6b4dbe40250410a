// math: every function over a table of arguments, constants, rand/srand determinism.
local one = ["sqrt", "sin", "cos", "asin", "acos", "log", "log10", "tan", "atan", "floor", "ceil", "exp", "fabs", "abs"];
foreach (name in one) {
  local out = name + ":";
  foreach (x in [0, 0.5, -0.5, 1, 2.25, -7, 100]) {
    local v;
    try { v = getroottable()[name](x) } catch (e) v = "error";
    out += " " + v;
  }
  print(out + "\n");
}
print(atan2(1, 1) + " " + atan2(-1, -1) + " " + pow(2, 10) + " " + pow(2, 0.5) + " " + pow(-8, 1.0 / 3) + "\n");
print(PI + " " + RAND_MAX + "\n");
srand(7); local a = rand(); srand(7); print((a == rand()) + " " + (a >= 0 && a <= RAND_MAX) + "\n");
print(typeof abs(-3) + " " + typeof fabs(-3) + " " + typeof floor(2.5) + "\n");
try { sqrt("x") } catch (e) print("error: " + e + "\n");
