// Generators: yield values, resume, status, return ends them, resuming a dead one, foreach,
// generator default delegate, generators holding locals and recursion through generators.
function count(n) { for (local i = 0; i < n; i++) yield i * 10; return "done"; }
local g = count(3);
print(g.getstatus() + "\n");
print(resume g + " " + resume g + " " + g.getstatus() + "\n");
print(resume g + " " + resume g + " " + g.getstatus() + "\n");
try { resume g } catch (e) print("error: " + e + "\n");
foreach (v in count(4)) print(v + " "); print("\n");
function tree(n) { if (n > 0) { foreach (v in tree(n - 1)) yield v; yield n; foreach (v in tree(n - 1)) yield v; } }
foreach (v in tree(3)) print(v); print("\n");
function fib() { local a = 0, b = 1; while (true) { yield a; local t = a + b; a = b; b = t; } }
local f = fib(); local out = ""; for (local i = 0; i < 15; i++) out += resume f + ",";
print(out + "\n");
print(typeof g + "\n");
function self_resume() { yield 1; }
local s = self_resume();
print(resume s + "\n");
function bad() { yield 1; throw "gen error"; }
local b = bad(); resume b;
try { resume b } catch (e) print("error: " + e + " " + b.getstatus() + "\n");
