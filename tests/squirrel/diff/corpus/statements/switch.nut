// switch with fall-through, default, strings, non-constant cases, nested break.
function classify(v) {
  local out = "";
  switch (v) {
    case 1: out += "one ";
    case 2: out += "two-or-fall "; break;
    case "s": out += "string "; break;
    case 1.5: out += "float "; break;
    case null: out += "null "; break;
    default: out += "default ";
  }
  return out;
}
foreach (v in [1, 2, "s", 1.5, null, 3, "t"]) print(classify(v) + "\n");
local k = 5;
switch (k * 2) { case k + 5: print("computed case\n"); break; default: print("no\n"); }
for (local i = 0; i < 3; i++) {
  switch (i) { case 1: continue; default: break; }
  print("loop " + i + "\n");
}
switch (0) {}
switch (2) { default: print("only default\n"); }
