// exit: 255
// Counting loops whose step jumps straight back to their test: every comparison and step, a
// bound that moves, a counter that stops being an integer, and an error in the test itself.
function counted(from, to, step) {
  local seen = [];
  if (step > 0) { for (local i = from; i < to; i += step) seen.append(i); }
  else { for (local i = from; i > to; i += step) seen.append(i); }
  return seen.len();
}
local out = "";
for (local i = 0; i < 4; i++) out += i;
for (local i = 4; i > 0; i--) out += i;
for (local i = 0; i <= 3; i++) out += i;
for (local i = 3; i >= 0; i--) out += i;
for (local i = 0; i != 5; i++) out += i;
print(out + "\n");
print(counted(0, 10, 3) + " " + counted(10, 0, -4) + "\n");
local n = 6, s = 0;
for (local i = 0; i < n; i++) { s += i; if (i == 2) n = 4; }
print("moving bound " + s + "\n");
local lim = 3.5, c = 0;
for (local i = 0; i < lim; i++) c++;
print("float bound " + c + "\n");
local fl = [];
for (local i = 0; i < 3; i++) { fl.append(i); if (i == 1) i = 1.5; }
print("float counter " + fl.len() + " " + fl.top() + "\n");
local w = 0;
while (w < 7) w++;
print("while " + w + "\n");
local tot = 0;
for (local i = 0; i < 3; i++) for (local j = 0; j < 3; j++) { if (j == 1) continue; if (i == 2) break; tot += i * 10 + j; }
print("nested " + tot + "\n");
function atStart(k) { while (k < 3) k++; return k; }
print("at start " + atStart(0) + "\n");
for (local i = 0; i < 3; i++) { if (i == 1) i = "x"; }
