// A message window's typewriter: the first n characters of a Japanese line, one more each
// frame, drawn with slice(0, n). Strings count UTF-16 units, so every slice ends on a whole
// character. typed.png holds the slices, whole.png the same texts written out in full; the
// test compares them. The font family comes as the first argument.
local line = "あいう";
local whole = ["あ", "あい", "あいう"];
print("len " + line.len() + "\n");
for (local n = 1; n <= 3; n++)
    print("slice " + n + " " + line.slice(0, n) + " " + (line.slice(0, n) == whole[n - 1]) + "\n");

local font = Graphics.Font(cmdline[1], 24);
local rowHeight = 32;
local function draw(texts, file) {
    local canvas = Graphics.Canvas(96, 3 * rowHeight);
    canvas.clear();
    canvas.begin();
    foreach (i, text in texts)
        canvas.drawText(font, text, [0, i * rowHeight], [255, 255, 255, 255]);
    canvas.end();
    Graphics.saveImage(file, canvas);
}
local typed = [];
for (local n = 1; n <= 3; n++)
    typed.append(line.slice(0, n));
draw(typed, "typed.png");
draw(whole, "whole.png");
print("cell " + font.getWidth("あ") + "\n");
return 0;
