// = never changes a member of a class, static or not, before or after an instance exists: the
// error is "trying to set 'class'"; <- and rawset add and change members.
class B { w = null; static s = 1; function f() {} }
local cases = [@() B.s = 2, @() B.w = 2, @() B.f = 2, @() B.missing = 2, @() B.s += 2,
  @() B.s++, @() B["s"] = 5];
foreach (f in cases) {
  try { f(); print("set\n"); } catch (e) print(e + "\n");
}
B.z <- 2;
B.rawset("n", 3);
print(B.s + " " + B.z + " " + B.n + "\n");
local b = B();
try { B.s = 4; } catch (e) print(e + "\n");
