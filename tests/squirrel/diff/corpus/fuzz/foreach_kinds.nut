// Found by the differential pass: foreach over each kind of value, including instances of a
// class without _nexti, classes, generators that are done, and values that cannot be iterated.
class Plain { a = 1; b = 2; }
function done() { yield 1; }
local finished = done(); resume finished; resume finished;
local cases = [Plain(), Plain, finished, 5, 1.5, null, true, print, "ab", [1], { k = 1 }];
foreach (i, value in cases) {
  local out = "";
  try { foreach (k, v in value) out += " " + typeof k + ":" + typeof v; } catch (e) out += " error: " + e;
  print(i + out + "\n");
}
