// Identifiers, keywords as table keys, semicolons optional, line continuation of expressions.
local _a1 = 1, B_ = 2
local t = { ["class"] = 1, ["if"] = 2, normal = 3 }
print(_a1 + B_ + "\n")
print(t["class"] + t["if"] + t.normal + "\n")
local s = 1 +
  2 +
  3
print(s + "\n"); print("two on a line\n");
local __x = "x"; print(__x + "\n")
