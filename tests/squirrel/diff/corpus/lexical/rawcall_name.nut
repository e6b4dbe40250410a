// rawcall is a name like any other.
::rawcall <- function(...) { return vargv.len(); };
print(rawcall(1) + " " + rawcall() + " " + rawcall(1, 2, 3) + "\n");
local t = { rawcall = 5 };
print(t.rawcall + "\n");
local rawcall = 3;
print(rawcall + "\n");
