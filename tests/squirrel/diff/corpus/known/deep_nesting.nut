// known: deep-nesting
// Deeply nested source is a compile error and deeply nested values are released, neither
// overflowing the native stack.
local open = "(";
while (open.len() < 100000) open += open;
try { compilestring("return " + open); print("compiled\n"); } catch (e) print("compile error\n");
local a = [];
for (local i = 0; i < 1000000; i++) a = [a];
a = null;
local t = {};
for (local i = 0; i < 1000000; i++) t = { next = t };
t = null;
print("released\n");
