// The inputs held in the first frame, listed by the ready-made controllers, and the cursor.
local join = function(names) {
	local text = "";
	foreach (i, name in names) {
		text += (i > 0 ? "," : "") + name;
	}
	return "[" + text + "]";
}
print("keyboard " + join(Input.getKeyboardKeys()) + "\n");
print("mouse " + join(Input.getMouseKeys()) + "\n");
print("joy2 " + join(Input.getJoystickKeys(2)) + "\n");
print("joy0 " + join(Input.getJoystickKeys(0)) + "\n");
print("joy4 " + (Input.getJoystickKeys(4) == null) + " " + (Input.getJoystickKeys(-1) == null) + " " +
	(Input.createJoystick(4) == null) + "\n");
print("cursor " + join(Input.getCursorPosition()) + "\n");
Input.setCursorPosition(5, -6);
print("moved " + join(Input.getCursorPosition()) + "\n");
print("visible " + Input.isCursorVisible());
Input.setCursorVisible(false);
print(" " + Input.isCursorVisible() + "\n");
halt();
// The frame after: nothing held any more, the cursor where the recording has it.
print("keyboard " + join(Input.getKeyboardKeys()) + " cursor " + join(Input.getCursorPosition()) + "\n");
exit(0);
