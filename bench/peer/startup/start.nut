// startup: one frame with "Hello World" drawn in a font, presented, then the marker line, then
// the end. The peer prints it in its default font, Bitstream Vera Sans 12 px; DejaVu Sans is
// that face's extension.
local screen = Graphics.getScreenCanvas();
local font = Graphics.Font("DejaVu Sans", 12);
screen.begin();
screen.clear([255, 0, 0, 0]);
screen.drawText(font, "Hello World", [280, 230]);
screen.end();
halt();
// The frame above was presented when the script got the next one.
print("FIRST_FRAME_PRESENTED\n");
exit(0);
