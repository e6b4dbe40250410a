// sort (default and with a comparator), find, map, apply, reduce, filter, on various arrays.
local a = [5, 3, 9, 1, 7, 3];
a.sort(); foreach (v in a) print(v + " "); print("\n");
a.sort(@(x, y) y <=> x); foreach (v in a) print(v + " "); print("\n");
local words = ["pear", "apple", "fig", "banana"];
words.sort(); foreach (v in words) print(v + " "); print("\n");
words.sort(@(x, y) x.len() <=> y.len() || x <=> y); foreach (v in words) print(v + " "); print("\n");
local mixed = [3, 1.5, 2, 0.5]; mixed.sort(); foreach (v in mixed) print(v + " "); print("\n");
print(a.find(9) + " " + a.find(42) + " " + words.find("fig") + "\n");
local m = a.map(@(v) v * 2); foreach (v in m) print(v + " "); print("\n");
local f = a.filter(@(i, v) v > 3); foreach (v in f) print(v + " "); print("\n");
print(a.reduce(@(acc, v) acc + v) + " " + [].reduce(@(acc, v) acc + v) + " " + [4].reduce(@(a, b) a * b) + "\n");
a.apply(@(v) v + 1); foreach (v in a) print(v + " "); print("\n");
local big = []; for (local i = 0; i < 500; i++) big.append((i * 7919) % 503);
big.sort(); local ok = true; for (local i = 1; i < big.len(); i++) if (big[i - 1] > big[i]) ok = false;
print("sorted " + ok + " " + big[0] + " " + big[499] + "\n");
try { a.sort(@(x, y) "bad") } catch (e) print("error: " + e + "\n");
try { [1, "a"].sort() } catch (e) print("error: " + e + "\n");
