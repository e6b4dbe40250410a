#!/usr/bin/env python3
"""Writes the compile benchmark's source: 10,000 lines of functions, classes, tables and loops."""
import sys

out = []
for i in range(1000):
    out += [f"function f{i}(a, b = {i}) {{",
            f"  local t = {{ x = a, y = b, name = \"f{i}\" }};",
            f"  for (local k = 0; k < {i % 7 + 1}; k++) t.x += k * {i} % 13;",
            f"  if (t.x > {i}) return t.x - b; else return t.y + t.name.len();",
            "}",
            f"class C{i} {{ v = {i}; constructor(x) {{ v = x; }}",
            f"  function get() {{ return v + {i}; }} }}",
            f"obj{i % 100} <- C{i}(f{i}(1, 2));",
            f"switch ({i} % 3) {{ case 0: break; case 1: obj{i % 100}.v++; break; default: break; }}",
            f"foreach (idx, val in [1, 2, 3]) {{ local z = idx * val + {i}; }}"]
open(sys.argv[1], "w").write("\n".join(out) + "\n")
