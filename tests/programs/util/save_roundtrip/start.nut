// Every value that Util.serialize accepts reads back equal, also after a trip through a UTF-8
// text file: strings holding NULs, control characters and bytes that are not UTF-8, and
// infinities. NaN is refused. Texts as earlier versions wrote them still read back the same.
local bytes = "";
for (local i = 0; i < 256; ++i) {
	bytes += i.tochar();
}
local value = {
	nul = "a\x00b",
	control = "tab\tcr\rlf\nesc\x1b",
	bytes = bytes,
	jp = "\xe6\x97\xa5\xe6\x9c\xac",  // two Japanese characters in UTF-8
	up = 1e39,
	down = -1e39,
	list = [1, -2.5, null, true, "\"q\"\\"],
	[7] = "seven",
	["key \"with\"\nbreak"] = 1,
};
IO.writeTextFile("save.txt", Util.serialize(value), IO.Encoding.UTF8);
local back = Util.deserialize(IO.readTextFile("save.txt", IO.Encoding.UTF8));
foreach (key in ["nul", "control", "bytes", "jp", "up", "down", 7, "key \"with\"\nbreak"]) {
	print((back[key] == value[key]) + " ");
}
print("\n");
print("list=" + back.list[0] + "," + back.list[1] + "," + (back.list[2] == null) + "," + back.list[3] + "," + (back.list[4] == value.list[4]) + "\n");
print("lengths=" + back.nul.len() + "," + back.bytes.len() + "\n");
print("infinities=" + back.up + "," + back.down + "\n");
try {
	Util.serialize(0.0 / 0.0);
} catch (e) {
	print("nan: " + e + "\n");
}
local old = Util.deserialize_("[\"tab\tcr\r\",\"nul\x00\",{\"x\":1,[3]=null,},1e+20,-0.5,inf,-inf,]");
print("old=" + (old[0] == "tab\tcr\r") + "," + old[1].len() + "," + old[2].x + "," + (3 in old[2]) + "," + old[3] + "," + old[4] + "," + old[5] + "," + old[6] + "\n");
