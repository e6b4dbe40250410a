// Text on a small canvas, checked through its pixels: ink inside each glyph's box and nowhere
// else, colours, line breaks, stretching, the second colour of a gradation font, measurement,
// and the fixed error texts. The canvas is saved as text.png.
local font = Graphics.Font("ÇlÇr ÉSÉVÉbÉN", 16);
print("font " + font.getName() + " " + font.getSize() + " " + font.isBold() + " " + font.isItalic() + "\n");
print("width " + font.getWidth("ì˙ñ{åÍ") + " " + font.getWidth("abc") + " " + font.getWidth("ab\nabcd") +
      " " + font.getWidth("a\tb") + "\n");
print("height " + font.getHeight("a") + " " + font.getHeight("a\nb") + "\n");

local canvas = Graphics.Canvas(96, 96);
print("before begin " + canvas.drawText(font, "A", [0, 0]) + "\n");
canvas.clear();
canvas.begin();
print("draw " + canvas.drawText(font, "A\tB", [4, 2], [255, 255, 0, 0]) + "\n");
canvas.drawText(font, "Å°\nÅ°", [40, 2], [255, 0, 255, 0]);
canvas.drawText(font, "iI", [0, 40, 32, 56]);
local gradient = Graphics.FontG("ÇlÇr ÉSÉVÉbÉN", 32);
canvas.drawText(gradient, "Å°", [60, 40], [255, 0, 0, 255], Graphics.Blend.NORMAL, [255, 255, 0, 0]);
print("bad " + canvas.drawText(font, "a", [1]) + " " + canvas.drawText(null, "a", [0, 0]) + " " +
      canvas.drawText(font, 5, [0, 0]) + " " + canvas.drawText(font, "", [0, 0]) + "\n");
canvas.end();
Graphics.saveImage("text.png", canvas);

// Without colours a text is white, blended normally, with a black second colour.
local plain = Graphics.Canvas(48, 40);
plain.clear();
plain.begin();
plain.drawText(gradient, "Å°", [0, 0], null, null, null);
plain.end();

// [a, r, g, b] of a pixel read back from a canvas.
local function pixelOf(data, x, y) {
    local i = (y * data.width + x) * 4;
    return [data.data[i + 3], data.data[i + 2], data.data[i + 1], data.data[i]];
}
local image = canvas.getImageData();
local function pixel(x, y) { return pixelOf(image, x, y); }
// Counts pixels with ink in the rectangle and outside it within the area x1, y1 to x2, y2.
local function ink(box, area) {
    local inside = 0, outside = 0;
    for (local y = area[1]; y < area[3]; y++)
        for (local x = area[0]; x < area[2]; x++) {
            if (pixel(x, y)[0] == 0) continue;
            if (x >= box[0] && x < box[2] && y >= box[1] && y < box[3]) inside++; else outside++;
        }
    return inside > 0 ? "ink inside, " + outside + " outside" : "no ink";
}
local cell = font.getHeight("A") + 1;  // the face's cell is a little taller than its size
print("A B  " + ink([4, 2, 20, 2 + cell], [0, 0, 36, 36]) + "\n");
print("tab  " + ink([12, 2, 20, 2 + cell], [12, 0, 36, 36]) + "\n");
local reds = 0, others = 0;
for (local y = 2; y < 2 + cell; y++)
    for (local x = 4; x < 12; x++) {
        local p = pixel(x, y);
        if (p[0] == 0) continue;
        if (p[1] > 0 && p[2] == 0 && p[3] == 0) reds++; else others++;
    }
print("red  " + (reds > 10) + " " + others + "\n");
print("break " + ink([40, 2, 56, 18 + cell], [36, 0, 96, 38]) + "\n");
print("lines " + (pixel(48, 10)[2] == 255) + " " + (pixel(48, 26)[2] == 255) + "\n");
print("stretched " + ink([0, 40, 32, 56 + cell], [0, 38, 58, 96]) + "\n");
// The second colour (red) covers the top of the glyph and fades out towards its bottom.
local top = pixel(76, 45), bottom = pixel(76, 66);
print("gradient top red " + (top[1] > 4 * top[3]) + ", bottom blue " + (bottom[3] > 3 * bottom[1]) + "\n");
local plainData = plain.getImageData();
top = pixelOf(plainData, 16, 5);
bottom = pixelOf(plainData, 16, 26);
print("defaults top dark " + (top[0] > 200 && top[1] < 60) + ", bottom white " + (bottom[1] > 200 && bottom[2] > 200) + "\n");

foreach (args in [["ÇlÇr ÉSÉVÉbÉN", 0], ["ÇlÇr ÉSÉVÉbÉN", 16, 255, 0, 1.5], [1, 2]]) {
    try {
        if (args.len() == 2 && typeof args[0] == "string") Graphics.Font(args[0], args[1]);
        else if (args.len() == 5) Graphics.FontG(args[0], args[1], args[2], args[3], args[4]);
        else Graphics.Font(args[0], args[1]);
        print("made\n");
    } catch (e) {
        print("error: " + e + "\n");
    }
}
// Alphas of a gradation font are colour components: outside 0 to 255 they are refused.
foreach (alphas in [[256, 0], [-1, 0], [255, 256], [0, -1], [0, 255]]) {
    try {
        Graphics.FontG("Arial", 16, alphas[0], alphas[1]);
        print("alpha " + alphas[0] + "," + alphas[1] + " made\n");
    } catch (e) {
        print("alpha " + alphas[0] + "," + alphas[1] + " " + e + "\n");
    }
}
// Long texts measure past 65,535 pixels.
local big = Graphics.Font("Arial", 64);
local row = "", column = "M";
for (local i = 0; i < 1400; i++) row += "M";
for (local i = 1; i < 1100; i++) column += "\nM";
local wide = big.getWidth(row);
print("long " + wide + " " + (wide == 1400 * big.getWidth("M")) + " " + big.getHeight(column) + "\n");
// The largest sizes draw: this face's glyphs are then taller than an atlas page.
local huge = Graphics.Font("IPAGothic", 1000);
local sheet = Graphics.Canvas(1000, 1400);
sheet.clear();
sheet.begin();
sheet.drawText(huge, "M", [0, 0]);
sheet.end();
local inked = 0;
for (local y = 50; y < 1400; y += 100)
    for (local x = 50; x < 1000; x += 100)
        if (sheet.getImageData(x, y, 1, 1).data[3] > 0) inked++;
print("huge " + (huge.getWidth("M") >= 400) + " " + (inked > 20) + "\n");
return 0;
