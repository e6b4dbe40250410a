// Found by the fuzzer: floats beyond the integer range as table keys (hashing one converted it to
// an integer first) and converted to integers, which gives the most negative integer.
local t = { [3.4e38] = "big", [-3.4e38] = "small", [1.5] = "x" };
print(t[3.4e38] + " " + t[-3.4e38] + " " + t[1.5] + " " + t.len() + "\n");
try { print(t[1e30]) } catch (e) print("error: " + e + "\n");
t[1e30] <- "added"; print(t[1e30] + " " + (1e30 in t) + "\n");
foreach (v in [3.4e38, -3.4e38, 1e19, -1e19, 1e300 * 1e300]) print(v.tointeger() + "\n");
