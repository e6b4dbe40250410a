// Save texts edited by someone else never run code: anything but the serializer's own format
// is refused with an error, and class names are looked up from the root table, never run.
class Item {
	name = null;
	constructor() {}
	function serialize_class() { return "Game.Item"; }
	function serialize_process(o) { name = o.process(name); }
}
Game <- {Item = Item};

local attacks = [
	"system(\"touch pwned\")",
	"[\"@I#^n%S\",\"id\",\"system(\\\"touch pwned\\\")\",]",
	"[\"@I#^n%S\",\"id\",\"Game.Item(); system(\\\"touch pwned\\\"); Game.Item\",]",
	"[(function() { ::system(\"touch pwned\"); return 1; })(),]",
	"{\"a\":::system(\"touch pwned\"),}",
	"[\"@I#^n%S\",\"id\",\"print\",]",
	"[\"@I#^n%S\",\"id\",\"Game..Item\",]",
	"[1,2",
	"[1,2,] 3",
	"[\"\\q\",]",
	"[0x10,]",
];
foreach (i, text in attacks) {
	try {
		Util.deserialize(text);
		print(i + " accepted\n");
	} catch (e) {
		print(i + " " + e + "\n");
	}
}
print("pwned=" + IO.exists("pwned") + "\n");
local item = Game.Item();
item.name = "key";
local back = Util.deserialize(Util.serialize([item]));
print("dotted=" + (back[0] instanceof Game.Item) + "," + back[0].name + "\n");
