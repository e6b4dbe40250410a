// Metamethods of a class are not members: `in`, rawin, reads and iteration leave them out,
// while instances still use them and a subclass inherits them.
class A {
    x = 1;
    function _get(k) { return "got " + k; }
    function _tostring() { return "an A"; }
    function f() { return 2; }
}
class B extends A {
    function _add(o) { return "added"; }
}
print(("_get" in A) + " " + A.rawin("_get") + " " + ("f" in A) + "\n");
try { print(typeof A._get + "\n"); } catch (e) print("error: " + e + "\n");
local keys = [];
foreach (k, v in A) keys.append(k);
keys.sort();
foreach (k in keys) print(k + "\n");
local a = A(), b = B();
print(a.zz + " / " + a + " / " + b + " / " + (b + 1) + " / " + b.missing + "\n");
print(("_add" in B) + " " + ("_get" in B) + "\n");
