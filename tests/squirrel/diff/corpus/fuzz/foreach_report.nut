// exit: 255
// Found by the differential pass: an error inside foreach; the report lists the loop's own
// variables and not the iteration state the machine keeps beside them.
local total = 0;
foreach (i, v in [1, 2, "three"]) {
  local doubled = v * 2;
  total += doubled - v;
}
