// Number, bool, null default delegates: tofloat, tointeger, tostring, tochar, weakref.
foreach (v in [0, 7, -3, 65, 3.75, -3.75, 1e10, true, false]) {
  print(v + ": " + v.tofloat() + " " + v.tointeger() + " " + v.tostring() + " " + typeof v.tostring() + "\n");
}
local a = 65, b = 97; print(a.tochar() + b.tochar() + (48).tochar() + " " + (66.5).tochar() + " " + typeof true.tochar() + "\n");
print(typeof (5).weakref() + " " + (5).weakref() + "\n");
try { null.tostring() } catch (e) print("error: " + e + "\n");
