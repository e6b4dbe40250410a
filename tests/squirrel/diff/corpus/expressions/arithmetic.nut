// Arithmetic over integers and floats, precedence, mixed types, string concatenation.
local cases = [
  1 + 2 * 3, (1 + 2) * 3, 7 / 2, -7 / 2, 7 % 3, -7 % 3, 7 % -3, 2 - 3 - 4,
  7.0 / 2, 1 / 3.0, 2.5 * 4, 10 % 3.5, -7.5 % 2, 1 + 0.5, "s" + 1, 1 + "s", "s" + 1.5, "s" + null,
  "s" + true, -(-5), - -5, ~0, ~5, 5 & 3, 5 | 3, 5 ^ 3, 1 << 62, 1 << 63, 1 << 64,
  -1 >> 1, -1 >>> 1, 256 >> 4, (1e10).tointeger(), (3.99).tointeger(), (-3.99).tointeger()
];
foreach (i, v in cases) print(i + ": " + v + " " + typeof v + "\n");
