// The same name twice runs the file once; a name that differs only in letter case runs it again.
include("counted.nut");
local second = include("counted.nut");
print("count=" + ::count + " second=" + (second == null) + "\n");
include("Counted.nut");
print("count=" + ::count + "\n");
exit(0);
