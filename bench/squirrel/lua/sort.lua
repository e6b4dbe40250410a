-- table.sort with a comparison function.
local a = {}
for r = 0, 7 do
  a = {}
  for i = 0, 9999 do a[#a + 1] = (i * 7919) % 10007 end
  table.sort(a, function(x, y) return y < x end)
end
print(a[1] .. " " .. a[10000])
