-- A native function with four arguments called through the C API.
local total = 0
for i = 0, 999999 do total = total + native4(i, 1, 2, 3) end
print(total)
