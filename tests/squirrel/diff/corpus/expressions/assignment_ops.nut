// Compound assignment, increments, the new-slot operator, comma and nested assignment.
local a = 10;
a += 5; print(a + " "); a -= 3; print(a + " "); a *= 2; print(a + " "); a /= 5; print(a + " ");
a %= 3; print(a + "\n");
local b = 5; print((b++) + " " + b + " " + (++b) + " " + (b--) + " " + (--b) + "\n");
local t = { n = 1 };
t.n += 2; t.n++; ++t.n; t.m <- 7; print(t.n + " " + t.m + "\n");
local arr = [1, 2, 3]; arr[1] *= 10; arr[2]++; print(arr[0] + " " + arr[1] + " " + arr[2] + "\n");
local x, y; x = y = 4; print(x + y + "\n");
local s = "ab"; s += "cd"; s += 1; print(s + "\n");
local f = 1.5; f += 1; f *= 2; print(f + "\n");
::gl <- 1; ::gl += 1; print(::gl + "\n");
local c = (1, 2, 3); print(c + "\n");
