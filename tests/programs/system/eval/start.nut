// eval returns the text's value; a broken text fails as the source unknown.
print("eval=" + eval("return 1+2;") + "\n");
try {
	eval("return 1 +");
} catch (e) {
	print("caught=" + e + "\n");
}
exit(0);
