// A small game: walk with the arrow keys, jump with space or the first joystick button, paced
// by Util.fwait. Played back from play.txt, it must come out the same every time.
local x = 0;
local y = 0;
local speed = 0;
local pad = Input.Controller();
pad.setButton(0, ["key.left", "joy0.left"]);
pad.setButton(1, ["key.right", "joy0.right"]);
pad.setButton(2, ["key.space", "joy0.btn1"]);
exit_handlers.add(function() { print("bye at " + x + "," + y + "\n"); });
for (local frame = 0; ; ++frame) {
	pad.update();
	if (pad.isPressed(0)) --x;
	if (pad.isPressed(1)) ++x;
	if (pad.isPushed(2) && y == 0) speed = 3;
	y += speed;
	if (y > 0) --speed; else { y = 0; speed = 0; }
	print(frame + ":" + x + "," + y + " ");
	Util.fwait(60);
}
