// When the operands of an assignment are read: a compound assignment to a local reads the local
// after evaluating the right-hand side.
local x = 1;
local f = function() { x = 100; return 5; };
x += f(); print(x + "\n");
local s = "a";
local g = function() { s = "b"; return "c"; };
s += g(); print(s + "\n");
local n = 2;
n *= (n = 7); print(n + "\n");
local m = 10;
local r = (m -= (m = 3)); print(m + " " + r + "\n");
