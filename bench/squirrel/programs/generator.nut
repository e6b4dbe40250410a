// A generator resumed through foreach.
function range(n) { for (local i = 0; i < n; i++) yield i; }
local total = 0;
foreach (v in range(2000000)) total += v;
print(total + "\n");
