// Closures and free variables, bindenv, call, pcall, acall, pacall, outer variables shared.
function counter() {
  local n = 0;
  return { inc = function() { n++; return n; }, get = function() { return n; } };
}
local c = counter();
c.inc(); c.inc();
print(c.get() + "\n");
local d = counter(); d.inc();
print(c.get() + " " + d.get() + "\n");
local env = { k = "env" };
function getk() { return this.k; }
print(getk.bindenv(env)() + " " + getk.call(env) + " " + getk.acall([env]) + "\n");
function add(a, b) { return a + b; }
print(add.pcall(null, 1, 2) + " " + add.pacall([null, 3, 4]) + "\n");
local x = 1;
local inner = function() { return x; };
x = 5;
print(inner() + "\n");
local makeAdders = function() {
  local r = [];
  foreach (i in [1, 2, 3]) r.append(@(v) v + i);
  return r;
};
foreach (adder in makeAdders()) print(adder(10) + " ");
print("\n");
local o = { v = 1, function get() { return v; } };
local getter = o.get;
print(getter.call({ v = 99 }) + "\n");
