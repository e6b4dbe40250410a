-- Table reads and writes by string and integer keys.
local t = {}
local keys = {}
for i = 0, 999 do keys[#keys + 1] = "k" .. i end
for _, k in ipairs(keys) do t[k] = 0 end
for r = 0, 499 do
  for _, k in ipairs(keys) do t[k] = t[k] + 1 end
  for i = 0, 999 do t[i] = i end
end
local count = 0
for _ in pairs(t) do count = count + 1 end
print(t.k5 .. " " .. count)
