// A weak reference kept in an array or table slot reads as what it refers to, by index and by
// foreach alike; one whose object is gone reads as null.
class A {}
local t = {};
local a = [A.weakref(), t.weakref(), {}.weakref()];
print(typeof a[0] + " " + typeof a[1] + " " + typeof a[2] + "\n");
foreach (i, v in a) print(i + " " + typeof v + "\n");
local slots = { w = t.weakref() };
print(typeof slots.w + "\n");
foreach (k, v in slots) print(k + " " + typeof v + "\n");
