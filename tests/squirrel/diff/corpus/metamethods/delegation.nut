// Delegate chains for tables, delegate lookups through several levels, rawget bypassing,
// _get fallbacks raising, metamethods on tables for arithmetic.
local root = { hello = function() { return "hello from " + name; }, shared = "root" };
local mid = { shared = "mid" }.setdelegate(root);
local obj = { name = "obj" }.setdelegate(mid);
print(obj.hello() + " " + obj.shared + "\n");
try { print(obj.rawget("shared")) } catch (e) print("error: " + e + "\n");
print(("shared" in obj) + " " + obj.rawin("shared") + "\n");
local num = { v = 3 }.setdelegate({ _add = @(o) v + o, _tostring = @() "num" + v,
  _get = function(k) { if (k == "magic") return 42; throw null; } });
print((num + 4) + " " + num + " " + num.magic + "\n");
try { print(num.other) } catch (e) print("error: " + e + "\n");
try { local t = {}.setdelegate(5) } catch (e) print("error: " + e + "\n");
