// Pixel access refuses coordinates and sizes outside 0 to 65535 instead of wrapping them
// onto other pixels, and a canvas cannot be its own mask any more than its own image.
local canvas = Graphics.Canvas(8, 4);
canvas.clear([255, 10, 20, 30]);
local red = {width = 1, height = 1, data = [0, 0, 255, 255]};
foreach (args in [[65536, 0, 2, 1], [0, 65536, 1, 1], [-1, 0, 1, 1], [0, 0, 65537, 1], [0, 0, 1, -65535]])
	print("get " + args[0] + "," + args[1] + "," + args[2] + "," + args[3] + " " +
	      (canvas.getImageData(args[0], args[1], args[2], args[3]) == null) + "\n");
foreach (at in [[65539, 0], [0, 65536], [-65533, 0]])
	print("set " + at[0] + "," + at[1] + " " + canvas.setImageData(red, at[0], at[1]) + "\n");
print("set wide table " + canvas.setImageData({width = 65537, height = 1, data = [0, 0, 255, 255]}, 0, 0) + "\n");
local row = canvas.getImageData(0, 0, 8, 1).data;
local untouched = true;
for (local i = 0; i < row.len(); i += 4)
	untouched = untouched && row[i] == 30 && row[i + 1] == 20 && row[i + 2] == 10;
print("row untouched " + untouched + "\n");

// Drawing onto a canvas with an effect whose mask is that canvas is refused.
local image = Graphics.Canvas(4, 4);
image.clear([255, 255, 255, 255]);
local selfMask = Graphics.Effect2D.Alphamask(canvas, 1.0);
local otherMask = Graphics.Effect2D.Alphamask(image, 1.0);
canvas.begin();
print("draw self " + canvas.drawImage(canvas, [0, 0]) + "\n");
print("mask self " + canvas.drawImage(image, [0, 0], null, null, null, null, selfMask) + " " +
      canvas.drawImageEx(image, [[0, 0, 0, 0], [4, 0, 1, 0], [4, 4, 1, 1]], null, null, null, selfMask) + " " +
      canvas.drawPanel(image, [0, 0, 4, 4], null, null, null, null, selfMask) + "\n");
print("mask other " + canvas.drawImage(image, [0, 0], null, null, null, null, otherMask) + "\n");
canvas.end();
local other = Graphics.Canvas(8, 4);
other.begin();
print("mask elsewhere " + other.drawImage(image, [0, 0], null, null, null, null, selfMask) + "\n");
other.end();
exit(0);
