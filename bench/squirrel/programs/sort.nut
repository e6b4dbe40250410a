// sort with a comparison function.
local a = [];
for (local r = 0; r < 8; r++) {
  a.clear();
  for (local i = 0; i < 10000; i++) a.append((i * 7919) % 10007);
  a.sort(@(x, y) y <=> x);
}
print(a[0] + " " + a[9999] + "\n");
