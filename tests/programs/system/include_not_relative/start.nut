// With relative false the name is looked up as given, not under the including directory.
include("lib/outer.nut");
print("relative=" + ::relative + "\n");
exit(0);
