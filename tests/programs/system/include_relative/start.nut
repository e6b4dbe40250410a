// An included script in a subdirectory finds its neighbours by their plain names.
include("lib/outer.nut");
print("relative=" + ::relative + "\n");
exit(0);
