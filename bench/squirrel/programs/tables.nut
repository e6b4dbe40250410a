// Table reads and writes by string and integer keys.
local t = {};
local keys = [];
for (local i = 0; i < 1000; i++) keys.append("k" + i);
foreach (k in keys) t[k] <- 0;
for (local r = 0; r < 500; r++) {
  foreach (k in keys) t[k] = t[k] + 1;
  for (local i = 0; i < 1000; i++) t[i] <- i;
}
print(t.k5 + " " + t.len() + "\n");
