// known: instance-identity
// Two distinct instances that sort equal are still two objects: == != find switch use identity,
// while < > <= >= <=> and sort use _cmp.
class A { v = 0; constructor(x) { v = x; } function _cmp(o) { return v <=> o.v; } }
local a = A(1), b = A(1), c = A(2);
print((a == b) + " " + (a != b) + " " + (a == a) + " " + (a != a) + "\n");
print(([c, b].find(a) == null) + " " + [c, b].find(b) + " " + [b, a].find(a) + "\n");
switch (a) { case b: print("case b\n"); break; case a: print("case a\n"); break; }
print((a < c) + " " + (a <= b) + " " + (c > a) + " " + (a >= b) + " " + (a <=> b) + " " + (c <=> a) + "\n");
local list = [c, a, b]; list.sort(); print(list[0].v + " " + list[2].v + "\n");
local l2 = [a, b]; l2.remove(l2.find(b)); print((l2[0] == a) + " " + l2.len() + "\n");
