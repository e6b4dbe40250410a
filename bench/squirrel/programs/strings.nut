// String building: concatenation, number formatting and slicing.
local total = 0;
for (local r = 0; r < 200; r++) {
  local s = "";
  for (local i = 0; i < 500; i++) s += i + ",";
  total += s.len() + s.slice(10, 20).len();
}
print(total + "\n");
