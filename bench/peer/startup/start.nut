// startup: one frame drawn and presented, then the marker line, then the end. The peer draws
// "Hello World" from its default font (glyph images from a font file); fonts are not part of
// this runtime's build yet, so this frame draws an image from a file where the text would be.
local screen = Graphics.getScreenCanvas();
local hello = Graphics.Image("sprite32.png");
screen.begin();
screen.clear([255, 0, 0, 0]);
screen.drawImage(hello, [280, 230]);
screen.end();
halt();
// The frame above was presented when the script got the next one.
print("FIRST_FRAME_PRESENTED\n");
exit(0);
