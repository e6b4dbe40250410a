// Conditions, return, yield, throw and expression statements take a list of expressions: each is
// evaluated in turn and the last gives the value.
function f() { return 1, 2; }
local y = 0;
function g() { return y = 5, y + 1; }
print(f() + " " + g() + "\n");
try { throw 3, 4; } catch (e) print(e + "\n");
local a = 0, b = 0;
a = 1, b = 2;
print(a + " " + b + "\n");
if (0, 1) print("if\n");
local n = 0;
while (n++, n < 3) print(n);
print("\n");
do { n--; } while (n > 0, false);
print(n + "\n");
switch (1, 2) { case 2: print("two\n"); }
function gen() { yield 1, 2; }
foreach (v in gen()) print(v + "\n");
for (local i = 0; i++, i < 3; ) print(i);
print("\n");
