#!/usr/bin/env python3
"""Writes the Lua compile benchmark's source: the 10,000 lines of ../gen_compile.py's file, line for
line in Lua (functions with a default argument, classes as metatables, tables, loops, a switch as
an if chain)."""
import sys

out = []
for i in range(1000):
    o = f"obj{i % 100}"
    out += [f"function f{i}(a, b) if b == nil then b = {i} end",
            f"  local t = {{ x = a, y = b, name = \"f{i}\" }}",
            f"  for k = 0, {i % 7} do t.x = t.x + k * {i} % 13 end",
            f"  if t.x > {i} then return t.x - b else return t.y + #t.name end",
            "end",
            f"C{i} = {{ v = {i} }}; C{i}.__index = C{i}; function C{i}.new(x) local o = setmetatable({{}}, C{i}); o.v = x; return o end",
            f"function C{i}:get() return self.v + {i} end",
            f"{o} = C{i}.new(f{i}(1, 2))",
            f"do local m = {i} % 3; if m == 0 then elseif m == 1 then {o}.v = {o}.v + 1 else end end",
            f"for idx, val in ipairs({{1, 2, 3}}) do local z = idx * val + {i} end"]
open(sys.argv[1], "w").write("\n".join(out) + "\n")
