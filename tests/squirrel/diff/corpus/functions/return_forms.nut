// Returning a local and jumping to a return: plain frames, a try around the return, a
// generator, a local a closure has captured, and values that own references.
function pick(c, a, b) { return c ? a : b; }
function fib(n) { return n < 2 ? n : fib(n - 1) + fib(n - 2); }
function inTry(x) { try { local y = x * 2; return y; } catch (e) { return "caught"; } }
function throwsInTry(x) { try { if (x) throw "boom"; local v = "fine"; return v; } catch (e) { local m = "caught " + e; return m; } }
function captured(v) { local k = v; local get = function() { return k; }; k += 1; return k; }
function keeps(v) { local k = v; local get = @() k; return get; }
function gen(n) { local i = 0; while (i < n) { yield i; i++; } local last = "end"; return last; }
function table(t) { local u = t; return u; }
local big = [1, 2, 3];
print(pick(true, "a", "b") + pick(false, "a", "b") + "\n");
print(fib(15) + "\n");
print(inTry(21) + " " + throwsInTry(false) + " " + throwsInTry(true) + "\n");
print(captured(1) + " " + keeps(5)() + "\n");
foreach (v in gen(3)) print(v + " ");
print("\n");
local g = gen(1);
print(resume g + " " + resume g + "\n");
print(table(big).len() + " " + table({a = 1}).a + " " + (table(null) == null) + "\n");
local s = "";
for (local i = 0; i < 5; i++) s += pick(i % 2, i, "-");
print(s + "\n");
