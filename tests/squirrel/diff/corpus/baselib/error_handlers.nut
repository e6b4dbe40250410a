// seterrorhandler and setdebughook, getstackinfos of the caller, enabledebuginfo.
seterrorhandler(function(e) { print("handler saw: " + e + "\n"); });
function f() { local info = getstackinfos(1); return info.func + ":" + info.line; }
print(f() + "\n");
print(getstackinfos(1).func + "\n");
try { throw "x" } catch (e) print("caught " + e + "\n");
local depth = 0;
while (getstackinfos(depth + 1) != null) depth++;
print("depth " + depth + "\n");
