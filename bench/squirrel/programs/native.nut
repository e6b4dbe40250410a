// A native function with four arguments called through the C API.
local total = 0;
for (local i = 0; i < 1000000; i++) total += native4(i, 1, 2, 3);
print(total + "\n");
