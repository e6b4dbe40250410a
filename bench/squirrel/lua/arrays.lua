-- Array element reads and writes, append and pop (indices from 1, values as from 0).
local a = {}
for i = 1, 10000 do a[i] = 0 end
for r = 0, 199 do
  for i = 1, 10000 do a[i] = a[i] + (i - 1) end
  for i = 0, 99 do a[#a + 1] = i end
  for i = 0, 99 do a[#a] = nil end
end
print(a[10000])
