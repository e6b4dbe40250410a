// String default delegate: len, tointeger (with bases), tofloat, tostring, slice, find, tolower,
// toupper, weakref; indexing and bad conversions.
local s = "Hello, World";
print(s.len() + " " + s.slice(7) + " " + s.slice(0, 5) + " " + s.slice(-5) + " " + s.slice(-5, -1) + "\n");
print(s.find("o") + " " + s.find("o", 5) + " " + s.find("xyz") + " " + s.find("") + "\n");
print(s.tolower() + " " + s.toupper() + " " + s[0] + " " + typeof s[0] + "\n");
local conv = ["42", "-17", " 12", "12abc", "abc", "3.5", "1e3", "0x10", "", "-0", "99999999999999999999"];
foreach (c in conv) {
  local i, f;
  try { i = c.tointeger() } catch (e) i = "error(" + e + ")";
  try { f = c.tofloat() } catch (e) f = "error(" + e + ")";
  print("'" + c + "' " + i + " " + f + "\n");
}
print("ff".tointeger(16) + " " + "777".tointeger(8) + " " + "101".tointeger(2) + "\n");
try { s.slice(5, 2) } catch (e) print("error: " + e + "\n");
try { s.slice(0, 100) } catch (e) print("error: " + e + "\n");
try { s[100] } catch (e) print("error: " + e + "\n");
print(s.tostring() == s); print(" " + typeof s.weakref() + "\n");
print(("a" + "b" == "ab") + " " + ("" + 1 + 2) + "\n");
