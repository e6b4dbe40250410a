// Table default delegate: len, rawget, rawset, rawdelete, rawin, weakref, tostring, clear,
// setdelegate, getdelegate (keys sorted, as iteration order is not fixed).
local t = { x = 1, y = 2, z = 3 };
function sorted(t) { local a = []; foreach (k, v in t) a.append(k + "=" + v); a.sort(); local s = ""; foreach (v in a) s += v + " "; return s; }
print(sorted(t) + "\n");
print(t.rawdelete("x") + " " + t.len() + "\n");
print(t.rawdelete("nope") + "\n");
local d = { greet = @() "hi" };
t.setdelegate(d);
print(t.greet() + " " + (t.getdelegate() == d) + "\n");
t.setdelegate(null); print(t.getdelegate() + "\n");
print(typeof t.weakref() + " " + (t.weakref().ref() == t) + "\n");
print(typeof t.tostring() + "\n");
local c = clone t; c.y = 100; print(t.y + " " + c.y + "\n");
