-- String building: concatenation, number formatting and slicing.
local total = 0
for r = 0, 199 do
  local s = ""
  for i = 0, 499 do s = s .. i .. "," end
  total = total + #s + #s:sub(11, 20)
end
print(total)
