// Block scope, shadowing, locals in loops captured later, root table globals.
local x = 1;
{ local x = 2; print(x + "\n"); { local x = 3; print(x + "\n"); } }
print(x + "\n");
g <- "global";
print(::g + " " + g + "\n");
local fs = [];
for (local i = 0; i < 3; i++) { local j = i * 10; fs.append(function() { return j; }); }
foreach (f in fs) print(f() + " ");
print("\n");
function f() { return ::g + "!"; }
print(f() + "\n");
local ok = "g" in getroottable(); print(ok + "\n");
delete ::g;
print(("g" in getroottable()) + "\n");
try { print(undefined_name) } catch (e) print("error: " + e + "\n");
