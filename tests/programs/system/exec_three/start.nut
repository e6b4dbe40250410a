// exec runs the file every time and returns its value each time.
local results = [];
for (local i = 0; i < 3; ++i) {
	results.append(exec("counter.nut"));
}
print("exec=" + results[0] + "," + results[1] + "," + results[2] + "\n");
exit(0);
