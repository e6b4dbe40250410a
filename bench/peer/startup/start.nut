// startup: one frame drawn and presented, then the marker line, then the end. (The peer draws
// "Hello World" in its default font; fonts are not part of this runtime's build yet, so this
// frame draws a filled rectangle and a line instead.)
local screen = Graphics.getScreenCanvas();
screen.begin();
screen.clear([255, 0, 0, 0]);
screen.drawRectangle([280, 230, 360, 246], Graphics.Paint.FILL, [255, 255, 255]);
screen.drawLines([[280, 250], [360, 250]]);
screen.end();
halt();
// The frame above was presented when the script got the next one.
print("FIRST_FRAME_PRESENTED\n");
exit(0);
