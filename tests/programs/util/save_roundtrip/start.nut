// Every value that Util.serialize accepts reads back equal, also after a trip through a UTF-8
// text file: strings holding NULs, control characters, every 16-bit unit (surrogates on their
// own included), and infinities. NaN is refused. Texts as earlier versions wrote them still
// read back the same.
local units = "";
for (local high = 0; high < 256; ++high) {
	local block = "";
	for (local low = 0; low < 256; ++low) {
		block += (high * 256 + low).tochar();
	}
	units += block;
}
local lone = "\ud800|\udfff|\udc00\ud800|\ud83d";  // halves of pairs, alone or the wrong way round
local value = {
	nul = "a\u0000b",
	control = "tab\tcr\rlf\nesc\x1b",
	units = units,
	lone = lone,
	jp = "\u65e5\u672c",  // two Japanese characters
	emoji = "\U0001F600",  // a surrogate pair
	up = 1e39,
	down = -1e39,
	list = [1, -2.5, null, true, "\"q\"\\"],
	[7] = "seven",
	["key \"with\"\nbreak"] = 1,
};
IO.writeTextFile("save.txt", Util.serialize(value), IO.Encoding.UTF8);
local back = Util.deserialize(IO.readTextFile("save.txt", IO.Encoding.UTF8));
foreach (key in ["nul", "control", "units", "lone", "jp", "emoji", "up", "down", 7, "key \"with\"\nbreak"]) {
	print((back[key] == value[key]) + " ");
}
print("\n");
print("list=" + back.list[0] + "," + back.list[1] + "," + (back.list[2] == null) + "," + back.list[3] + "," + (back.list[4] == value.list[4]) + "\n");
print("lengths=" + back.nul.len() + "," + back.units.len() + "," + back.lone.len() + "," + back.jp.len() + "," + back.emoji.len() + "\n");
local same = true;
for (local i = 0; i < 0x10000; ++i) {
	same = same && back.units[i] == i;
}
print("every unit=" + same + "\n");
print("infinities=" + back.up + "," + back.down + "\n");
try {
	Util.serialize(0.0 / 0.0);
} catch (e) {
	print("nan: " + e + "\n");
}
local old = Util.deserialize_("[\"tab\tcr\r\",\"nul\x00\",{\"x\":1,[3]=null,},1e+20,-0.5,inf,-inf,]");
print("old=" + (old[0] == "tab\tcr\r") + "," + old[1].len() + "," + old[2].x + "," + (3 in old[2]) + "," + old[3] + "," + old[4] + "," + old[5] + "," + old[6] + "\n");
