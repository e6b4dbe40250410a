// Weak references: ref() while alive and after release, weakrefs to values, weakrefs held in
// slots read through to their object. Reads happen inside functions, so no temporary of the
// main function keeps an object alive.
class C { x = 1; }
local strong = { obj = C(), tab = { v = 1 } };
local w = strong.tab.weakref(), cw = strong.obj.weakref();
local holder = { ref = cw };
function show() {
  print(typeof w.ref() + " " + typeof cw.ref() + " " + typeof holder.ref + " " + typeof holder.rawget("ref") + "\n");
}
function fields() { print(w.ref().v + " " + (cw.ref() instanceof C) + " " + holder.ref.x + "\n"); }
show(); fields();
strong.tab = null; strong.obj = null;
show();
local n = 5, nw = n.weakref();
print(nw + " " + typeof nw + "\n");
local arr = [1, 2]; local aw = arr.weakref(); arr.append(3); print(aw.ref().len() + "\n");
function cycle() { local c = {}; c.me <- c; return c.weakref(); }
local cw2 = cycle();
function alive() { return typeof cw2.ref(); }
print(alive() + " ");
collectgarbage();
print(alive() + "\n");
