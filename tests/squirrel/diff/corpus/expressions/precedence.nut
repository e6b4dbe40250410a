// Binary operators of every precedence level mixed, each way round, with the logical ones.
class A {}
local a = A();
local t = { k = 1 };
local cases = [
  1 + 2 * 3, 1 * 2 + 3, 10 - 4 - 3, 100 / 10 / 5, 17 % 5 * 3, 2 * 17 % 5,
  1 + 2 << 3, 1 << 2 + 3, 256 >> 2 - 1, -16 >>> 60 + 1, 1 << 3 * 2 >> 1,
  1 + 2 < 4, 3 < 1 + 1, 1 << 2 < 5, 2 <= 2 == true, 1 == 1 < 2, 3 > 2 != false,
  (5 & 3) == 1, 6 ^ 3 & 5, 6 & 3 ^ 5, 1 | 6 ^ 3, 1 ^ 6 | 3, 12 | 3 & 5 ^ 9,
  1 + 1 == 2 && 3 * 2 == 6, 0 || 2 & 3, 1 && 0 | 4, null || 1 + 2 * 3 - 4 / 2 % 3,
  "k" in t == true, a instanceof A == true, 1 <=> 2 + 1, 4 <=> 2 * 2, 2 + 3 <=> 4,
  1 - 2 + 3 - 4 * 5 / 2 % 7 << 1 | 3 ^ 1 & 7, -2 * -3 + ~1, !(0 + 1) == false,
  "a" + 1 + 2, 1 + 2 + "a", "a" + 1 * 2, 1.5 * 2 + 1 / 2, 7 / 2.0 - 3 % 2 * 0.5
];
foreach (i, v in cases) print(i + ": " + v + "\n");
