// Values nested 400,000 deep are freed by recursion inside the machine: while the script
// runs (arrays, tables), and when the machine closes (the one kept in the root table).
local a = 1;
for (local i = 0; i < 400000; ++i) {
	a = [a];
}
a = null;
print("array freed\n");
local t = {};
for (local i = 0; i < 400000; ++i) {
	t = {inner = t};
}
t = null;
print("table freed\n");
::kept <- [];
for (local i = 0; i < 400000; ++i) {
	::kept = [::kept];
}
return 7;
