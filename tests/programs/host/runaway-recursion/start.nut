// Runaway recursion is an error the script can catch; uncaught, it ends the run like any
// other error, with a short report.
function down(n) {
	return 1 + down(n + 1);
}
try {
	down(0);
} catch (e) {
	print("caught: " + e + "\n");
}
print("still running\n");
down(0);
