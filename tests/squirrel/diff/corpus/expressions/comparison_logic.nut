// Comparisons, three-way, logical operators and their short circuit, ternary, in, typeof.
local cases = [
  1 < 2, 2 <= 2, 3 > 4, 4 >= 4, 1 == 1.0, "a" < "b", "abc" < "abd", "b" > "abc", "a" == "a",
  1 <=> 2, 2 <=> 2, 3 <=> 2, "a" <=> "b", 1.5 <=> 1, null == null, null == 0, 0 == false,
  true && false, true || false, null || "x", 0 && 1, "" && 1, !0, !1, !null, !"", !0.0,
  1 ? "yes" : "no", 0 ? "yes" : "no", "a" in { a = 1 }, 2 in [1, 2, 3], 5 in [1, 2],
  typeof 1, typeof 1.0, typeof "", typeof null, typeof {}, typeof [], typeof print, typeof true,
  (1 < 2) == true, [] == [], {} != {}
];
foreach (i, v in cases) print(i + ": " + v + "\n");
local calls = 0;
function side() { calls++; return true; }
local r = false && side(); r = true || side(); r = null && side();
print("side effects: " + calls + "\n");
try { print(1 < "a") } catch (e) print("error: " + e + "\n");
try { print({} < {}) } catch (e) print("error: " + e + "\n");
try { print(null < 1) } catch (e) print("error: " + e + "\n");
