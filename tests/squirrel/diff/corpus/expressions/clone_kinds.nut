// clone copies tables, arrays and instances; classes, generators, threads and weak references,
// like plain values and functions, cannot be cloned.
class A {}
function g() { yield 1; }
local gen = g();
local th = newthread(@() 1);
local t = {};
local cases = [@() clone A, @() clone gen, @() clone th, @() clone t.weakref(), @() clone A.weakref(),
  @() clone print, @() typeof clone t, @() typeof clone A(), @() typeof clone [1]];
foreach (f in cases) {
  try { print(f() + "\n"); } catch (e) print(e + "\n");
}
