// Memory: a million array elements.
local a = [];
for (local i = 0; i < 1000000; i++) a.append(i);
print(a.len() + "\n");
