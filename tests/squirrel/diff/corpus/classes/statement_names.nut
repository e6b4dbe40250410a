// The name in a class statement is any expression that names a slot (C, a.b.C, ::C, t[k]); a
// local or a free variable, a call or a value is refused at compile time.
A <- {};
local t = {};
class t[0] { y = 2 }
class ::C {}
class A.B { x = 1 }
class D extends C </ tag = 1 /> {}
print(t[0]().y + " " + typeof C + " " + A.B().x + " " + typeof D + "\n");
local texts = ["local L; class L {}", "function f(L) { class L {} }",
  "local o = 1; function f() { class o {} }", "class A::B {}", "class f() {}", "class 1 {}"];
foreach (i, text in texts) {
  try { compilestring(text, "t" + i); print(i + " compiles\n"); } catch (e) print(i + ": " + e + "\n");
}
