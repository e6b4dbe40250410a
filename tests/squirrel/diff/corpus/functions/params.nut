// Default parameters, varargs, vargv, wrong argument counts, named and anonymous functions.
function f(a, b = 2, c = "c") { return a + "," + b + "," + c; }
print(f(1) + " " + f(1, 3) + " " + f(1, 3, 4) + "\n");
function v(a, ...) {
  local s = "a=" + a + " n=" + vargv.len();
  foreach (x in vargv) s += " " + x;
  return s;
}
print(v(1) + "\n" + v(1, 2, 3) + "\n");
try { f() } catch (e) print("error: " + e + "\n");
try { f(1, 2, 3, 4) } catch (e) print("error: " + e + "\n");
local anon = function(x) { return x * x; };
print(anon(7) + "\n");
local lambda = @(x, y) x + y;
print(lambda(2, 3) + "\n");
function rec(n) { return n <= 1 ? 1 : n * rec(n - 1); }
print(rec(20) + "\n");
print(f.getinfos().name + " " + f.getinfos().parameters.len() + " " + v.getinfos().varargs + "\n");
function noret() {}
print(noret() + "\n");
local t = { function m() { return this.k; }, k = 5 };
print(t.m() + "\n");
