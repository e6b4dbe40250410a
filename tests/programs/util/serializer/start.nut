// Values through Util.serialize and Util.deserialize: text forms, shared references rebuilt
// as one object, marker strings kept as strings, instances through their own process, and
// the values the serializer refuses.
class Item {
	name = null;
	tags = null;
	constructor() {}
	function serialize_class() { return "Item"; }
	function serialize_process(o) {
		name = o.process(name);
		tags = o.process(tags);
	}
}

function item(name, tags) {
	local i = Item();
	i.name = name;
	i.tags = tags;
	return i;
}

function again(value) {
	return Util.deserialize(Util.serialize(value));
}

print(Util.serialize_(null) + " " + Util.serialize_(true) + " " + Util.serialize_(-12) + " " + Util.serialize_(2.5) + "\n");
print(Util.serialize_("say \"hi\"\n\\") + "\n");
print((Util.deserialize_(Util.serialize_("say \"hi\"\n\\")) == "say \"hi\"\n\\") + "\n");
print(Util.serialize_([1, 2]) + " " + Util.serialize_({x = 1}) + " " + Util.serialize_({[3] = null}) + "\n");

local three = again(3.0);
print(typeof three + " " + three + " " + again(3.14159265) + "\n");

local shared = {hp = 10};
local party = again([shared, shared]);
party[0].hp = 3;
print("shared=" + party[1].hp + "\n");

local markers = again([SERIALIZE_MARKER_ARRAY, SERIALIZE_MARKER_TABLE, SERIALIZE_MARKER_INSTANCE, SERIALIZE_MARKER_REF]);
print("markers=" + markers.len() + " " + (markers[0] == SERIALIZE_MARKER_ARRAY) + " " + (markers[3] == SERIALIZE_MARKER_REF) + "\n");

local sword = item("sword", ["sharp"]);
local bag = again({first = sword, second = sword, other = item("shield", [])});
print("items=" + bag.first.name + "," + bag.first.tags[0] + "," + (bag.first == bag.second) + "," + (bag.first instanceof Item) + "," + bag.other.name + "\n");

local loop = {};
loop.next <- {back = loop};
try { Util.serialize(loop); } catch (e) { print("caught=" + e + "\n"); }
try { Util.serialize_(loop); } catch (e) { print("caught=" + e + "\n"); }
try { Util.serialize({[1.5] = 1}); } catch (e) { print("caught=" + e + "\n"); }
try { Util.serialize_({[true] = 1}); } catch (e) { print("caught=" + e + "\n"); }
exit(0);
