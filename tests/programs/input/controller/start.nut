// A button bound to two inputs, an axis on the cursor and the wheel as a button, over the
// frames of play.txt: pushed once, held, released; while the window is inactive the button
// reads 0 and the axis keeps its value.
local c = Input.Controller();
c.setButton(0, ["key.z", "joy0.btn1"]);
c.setAxis(1, ["mouse.x"]);
c.setButton(2, ["mouse.wheel"]);
for (local frame = 1; frame <= 6; ++frame) {
	c.update();
	print(frame + ": " + c.isPushed(0) + " " + c.isPressed(0) + " " + c.isReleased(0) + " " +
		c.getInput(0) + " " + c.getInput(1) + " " + c.getInput(2) + "\n");
	Util.fwait(240);
}
exit(0);
