// Base functions: assert, array, type, compilestring, callee, getroottable/setroottable,
// getconsttable/setconsttable, collectgarbage, resurrectunreachable, error, size constants.
print(_version_.len() > 0); print(" " + _intsize_ + " " + _floatsize_ + " " + _versionnumber_ + "\n");
print(type(1) + " " + type("s") + " " + type(null) + " " + type([]) + "\n");
assert(true);
try { assert(false) } catch (e) print("error: " + e + "\n");
try { assert(0, "custom") } catch (e) print("error: " + e + "\n");
print(array(3).len() + " " + array(2, "x")[1] + "\n");
local code = compilestring("return 1 + 2");
print(code() + "\n");
local named = compilestring("return vargv.len()", "named");
print(named(1, 2, 3) + "\n");
try { compilestring("return +") } catch (e) print("error: " + e + "\n");
function me() { return callee() == me; }
print(me() + "\n");
local old = getroottable();
local r = { print = print, marker = 1 };
setroottable(r);
print(getroottable().marker + "\n");
setroottable(old);
print(("marker" in getroottable()) + "\n");
local c = getconsttable(); local nc = setconsttable({ K = 1 }); print((nc == c) + "\n"); setconsttable(c);
local cycle = {}; cycle.self <- cycle; cycle = null;
print((collectgarbage() >= 1) + "\n");
local a = []; a.append(a); a = null;
local res = resurrectunreachable();
print(typeof res + "\n");
error("to stderr\n");
print(typeof dummy + "\n");
