-- A generator (a coroutine) resumed through a for loop.
local function range(n) return coroutine.wrap(function() for i = 0, n - 1 do coroutine.yield(i) end end) end
local total = 0
for v in range(2000000) do total = total + v end
print(total)
