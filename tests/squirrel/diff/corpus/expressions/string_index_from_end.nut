// A negative index into a string counts from its end, integer or float; beyond the start it is
// missing. Arrays take no negative index.
local s = "abc";
foreach (i in [-1, -3, -4, 3, 1.0, -1.0, -0.5]) {
  try { print(s[i] + "\n"); } catch (e) print(e + "\n");
}
local i = -2;
print("xyz"[i] + " " + s.slice(0)[-2] + "\n");
try { [1, 2][-1]; } catch (e) print(e + "\n");
