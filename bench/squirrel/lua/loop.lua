-- A numeric loop: integer and float arithmetic on locals. Lua's floats are doubles, the
-- machine's 32-bit, so the float sum prints 1e+12 here against 1.00002e+12 there.
local sum, f = 0, 0.0
for i = 0, 1999999 do sum = sum + i * 3 % 7; f = f + i * 0.5 end
print(sum .. " " .. string.format("%g", f))
