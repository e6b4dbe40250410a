// ← a UTF-8 comment on the first line – with ★ and → in it
include("lib/greet.nut");   // begins with a byte-order mark
exec("lib/tail.nut");
print(greet("★") + "\n");
print("長さ " + "日本語".len() + "\n");   // UTF-16 units, as the machine holds all text
return 0;
