// Registers a font file that only an archive or the linked data block holds (fonts\face.ttf);
// its faces are then found by their family name, given as the first argument.
local family = cmdline[1];
local before = Graphics.FontG(family, 20).getWidth("Hello, world");
print("registered " + Graphics.registerFont("fonts\\face.ttf") + "\n");
print("by slash " + Graphics.registerFont("fonts/face.ttf") + "\n");
print("missing " + Graphics.registerFont("fonts\\none.ttf") + "\n");
print("not a font " + Graphics.registerFont("start.nut") + "\n");
local after = Graphics.FontG(family, 20).getWidth("Hello, world");
print("face changed " + (before != after) + "\n");
return 0;
