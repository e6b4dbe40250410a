// Array element reads and writes, append and pop.
local a = array(10000, 0);
for (local r = 0; r < 200; r++) {
  for (local i = 0; i < 10000; i++) a[i] = a[i] + i;
  for (local i = 0; i < 100; i++) a.append(i);
  for (local i = 0; i < 100; i++) a.pop();
}
print(a[9999] + "\n");
