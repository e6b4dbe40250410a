// Saves canvases with each encoder and loads the files back as images.
function px(image, x, y) {
    local d = image.getImageData(x, y, 1, 1);
    return d.data[2] + "," + d.data[1] + "," + d.data[0] + "," + d.data[3];
}
function near(image, x, y, r, g, b) {
    local d = image.getImageData(x, y, 1, 1);
    return abs(d.data[2] - r) <= 8 && abs(d.data[1] - g) <= 8 && abs(d.data[0] - b) <= 8 && d.data[3] == 255;
}

// Blue with a red and a green pixel in the top row.
local pattern = Graphics.Canvas(4, 2);
pattern.clear([255, 0, 0, 255]);
pattern.setImageData({width = 2, height = 1, data = [0, 0, 255, 255, 0, 255, 0, 255]});
foreach (name in ["exact.png", "EXACT2.PNG", "exact.bmp"]) {
    local ok = Graphics.saveImage(name, pattern);
    local image = Graphics.Image(name);
    println(name + " " + ok + " " + image.getWidth() + "x" + image.getHeight() + " " + px(image, 0, 0) + " " +
            px(image, 1, 0) + " " + px(image, 3, 1));
}

// Lossy encoders keep a flat colour within a few steps.
local flat = Graphics.Canvas(16, 16);
flat.clear([200, 100, 50]);
foreach (name in ["flat.jpg", "flat.jpeg", "FLAT2.JPG"]) {
    local ok = Graphics.saveImage(name, flat);
    println(name + " " + ok + " " + near(Graphics.Image(name), 8, 8, 200, 100, 50));
}

// Scaled, and a rectangle of the image scaled.
Graphics.saveImage("scaled.png", pattern, 8, 4);
local scaled = Graphics.Image("scaled.png");
println("scaled " + scaled.getWidth() + "x" + scaled.getHeight() + " " + px(scaled, 0, 0) + " " + px(scaled, 7, 3));
Graphics.saveImage("part.png", pattern, 2, 1, [0, 0, 2, 1]);
local part = Graphics.Image("part.png");
println("part " + part.getWidth() + "x" + part.getHeight() + " " + px(part, 0, 0) + " " + px(part, 1, 0));

// Alpha is blended onto black and dropped: half-transparent white becomes grey.
local glass = Graphics.Canvas(2, 2);
glass.clear([128]);
Graphics.saveImage("glass.png", glass);
local grey = Graphics.Image("glass.png").getImageData(0, 0, 1, 1).data;
println("glass " + (grey[0] == grey[1] && grey[1] == grey[2] && grey[0] >= 127 && grey[0] <= 128) + " " + grey[3]);

// Refusals leave no file behind.
println("unknown " + Graphics.saveImage("shot.xyz", pattern));
println("no folder " + Graphics.saveImage("missing\\shot.png", pattern));
println("a folder " + Graphics.saveImage("taken.png", pattern));
exit(0);
