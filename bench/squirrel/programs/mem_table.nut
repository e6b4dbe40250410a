// Memory: a million table slots.
local t = {};
for (local i = 0; i < 1000000; i++) t[i] <- i;
print(t.len() + "\n");
