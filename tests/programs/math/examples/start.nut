// A few results of each library, printed one per line.
function show(v)
{
	if (type(v) != "array") {
		return v == null ? "null" : v.tostring();
	}
	local s = "[";
	foreach (i, e in v) {
		s += (i > 0 ? "," : "") + show(e);
	}
	return s + "]";
}

local curve = Math.Bezier([[0, 0], [1, 2], [2, 0]]);
print("bezier=" + show(curve.get(0.5)) + " " + show(curve.get(1)) + "\n");
print("add=" + show(Math.add([1, 2], [3])) + " " + show(Math.add([1, 2], 1)) + "\n");
print("range=" + show(Math.range(3, 1)) + " " + show(Math.range(1, 2, 0.5)) + " " + show(Math.range(1, 5, 0)) + "\n");
print("shuffle=" + (show(Math.shuffled([1, 2, 3, 4, 5], 9)) == show(Math.shuffled([1, 2, 3, 4, 5], 9))) + "\n");
print("angle=" + Math.toDegree(Math.angle(0, 0, 1, 1)) + " distance=" + Math.distance([0, 0], [3, 4]) + "\n");
local values = [1, 2, 3, 4];
local result = Collection.remove(values, function(key, value) { return value % 2 == 0; });
print("remove=" + show(values) + " same=" + (result == values) + "\n");
try {
	Collection.copy([], {});
} catch (e) {
	print("copy=" + e + "\n");
}
exit(0);
