// if/else chains, while, do-while, for, foreach over every iterable, break, continue.
for (local i = 0; i < 6; i++) {
  if (i == 1) continue;
  else if (i == 4) break;
  else print("for " + i + "\n");
}
local n = 0;
while (n < 3) n++;
do { n += 10; } while (n < 25);
print("n " + n + "\n");
foreach (i, v in [10, 20, 30]) print(i + "=" + v + " ");
foreach (v in "abc") print(v + " ");
foreach (i, c in "xy") print(i + ":" + c + " ");
print("\n");
function gen() { yield 1; yield 2; }
foreach (v in gen()) print("gen " + v + "\n");
for (local i = 0, j = 10; i < j; i += 3, j -= 3) print(i + "," + j + " ");
print("\n");
for (;;) { print("forever once\n"); break; }
local k = 0;
while (true) { if (++k > 100) break; if (k % 2) continue; }
print("k " + k + "\n");
foreach (x in []) print("never\n");
