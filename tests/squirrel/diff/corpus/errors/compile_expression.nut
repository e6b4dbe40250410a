// exit: 255
// A compile error: the report names the file, line and column.
print("not printed\n");
local x = 1 +;
