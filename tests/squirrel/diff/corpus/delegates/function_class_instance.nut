// Function, native function, class, instance and weakref default delegates.
function f(a, b = 1) { return a; }
function va(a, ...) { return vargv.len(); }
print(va.getinfos().varargs + " " + va.getinfos().parameters.len() + "\n");
local i = f.getinfos();
print(i.name + " " + i.src.len() + " " + i.parameters.len() + " " + i.defparams.len() + " " + i.varargs + "\n");
local ni = print.getinfos();
print(ni.native + " " + ni.name + " " + ni.paramscheck + "\n");
print(f.call(null, 7) + " " + f.pcall(null, 8) + " " + f.acall([null, 9]) + "\n");
print(typeof f.bindenv({}) + " " + (f.getroot() == getroottable()) + "\n");
local r = { marker = 5 }; f.setroot(r); print((f.getroot() == r) + "\n");
class C { a = 1; static s = 2; function m() { return a; } }
print(C.rawget("a") + " " + C.rawin("m") + " " + C.rawin("zz") + " " + typeof C.instance() + "\n");
try { C.rawset("b", 3) } catch (e) print("error: " + e + "\n");
local o = C();
try { print(o.b + "\n") } catch (e) print("error: " + e + "\n");
print(o.rawget("a") + " " + o.rawin("a") + " " + (o.getclass() == C) + "\n");
o.rawset("a", 10); print(o.a + " " + o.m() + "\n");
local w = o.weakref();
print((w.ref() == o) + " " + typeof w + " " + (w.weakref() == w) + "\n");
try { C.newmember("n", 5) } catch (e) print("error: " + e + "\n");
class D {}
D.newmember("n", 5, { note = 1 }, false); D.rawnewmember("s", 6, null, true);
print(D().n + " " + D.s + " " + D.getattributes("n").note + "\n");
