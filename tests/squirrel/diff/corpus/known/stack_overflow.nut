// known: stack-overflow
// Unbounded recursion, through script functions and through metamethods, is a catchable error;
// the machine is usable afterwards.
function f(n) { return f(n + 1) + 1; }
try { f(0) } catch (e) print("error: " + e + "\n");
local loop = {}.setdelegate({ _get = function(k) { return this[k]; } });
try { print(loop.anything) } catch (e) print("error: " + e + "\n");
function g(n) { return n == 0 ? 0 : 1 + g(n - 1); }
print(g(10000) + "\n");
