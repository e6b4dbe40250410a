// Input.Controller's configuration: round trips through getConfig, setConfig and the
// serializer, entries of an unknown type, and what clear and setButton accept.
local ids = function(c) {
	local text = "";
	foreach (i, id in c.getKeys()) {
		text += (i > 0 ? "," : "") + id;
	}
	return "[" + text + "]";
}
local c = Input.Controller();
c.setButton(1, ["key.a", "key.b"]);
c.setAxis(2, ["mouse.x"]);
c.setButton(3, ["joy1.up"]);
print("bound " + ids(c) + "\n");
print("same " + c.setConfig(c.getConfig()) + " " + ids(c) + " " + c.getConfig().len() + "\n");

local d = Input.Controller();
print("stored " + d.setConfig(Util.deserialize(Util.serialize(c.getConfig()))) + " " + ids(d) + " " +
	d.getConfig()[2].type + " " + d.getConfig()[1].keys[1] + "\n");

local e = Input.Controller();
local entries = [{ type = "button", keys = ["key.c"] }, { type = "stick", keys = [] }, { type = "axis", keys = [] }];
print("unknown type " + e.setConfig(entries) + " " + ids(e) + "\n");

try { c.clear(7); } catch (error) { print("Controller.clear(7): " + error + "\n"); }
print("Controller_.clear(7) gives null: " + (Input.Controller_().clear(7) == null) + "\n");
c.clear(3);
print("cleared 3 " + ids(c) + " " + (3 in c.getConfig()) + "\n");

print("string " + c.setButton(4, "key.a") + " " + ids(c) + " " + (4 in c.getConfig()) + "\n");
print("odd names " + c.setButton(4, [null, 3, [], {}, "Key.A", "key.a"]) + " " + ids(c) + "\n");
print("null " + c.setButton(4, null) + " " + ids(c) + " " + (4 in c.getConfig()) + "\n");
try { c.isPushed(2147483648); } catch (error) { print("id 2^31: " + error + "\n"); }
try { c.setButton(-2147483649, []); } catch (error) { print("id -2^31-1: " + error + "\n"); }
print("id 2^31-1: " + c.getInput(2147483647) + "\n");
try { Input.Controller_(1); } catch (error) { print("Controller_(1): " + error + "\n"); }
c.clear();
print("cleared " + ids(c) + " " + c.getConfig().len() + "\n");
exit(0);
