// acall instantiates a class with the elements of the array.
class Pair {
	a = null;
	b = null;
	constructor(x, y) {
		a = x;
		b = y;
	}
}
local pair = acall(Pair, [1, 2]);
print("acall=" + (pair instanceof Pair) + "," + pair.a + "," + pair.b + "\n");
exit(0);
