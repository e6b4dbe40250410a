// Images from the archive beside the executable, cached and uncached, and files that are not
// images.
function px(image, x, y) {
    local d = image.getImageData(x, y, 1, 1);
    return d.data[2] + "," + d.data[1] + "," + d.data[0] + "," + d.data[3];
}
local dot = Graphics.Image("pics\\dot.png");
println("dot " + dot.getWidth() + "x" + dot.getHeight() + " " + px(dot, 0, 0) + " " + px(dot, 1, 1));
// A cached image is shared: what is written into it shows in the next cached load.
Graphics.Image("pics/dot.png", true).setImageData({width = 1, height = 1, data = [9, 9, 9, 9]});
println("cached " + px(Graphics.Image("pics/dot.png", true), 0, 0) + " " + px(Graphics.Image("pics/dot.png"), 0, 0));
println("any case " + Graphics.Image("PICS\\DOT.PNG").getWidth());
local screen = Graphics.getScreenCanvas();
screen.begin();
screen.drawImage(dot, [10, 10, 20, 20]);
screen.end();
println("drawn " + px(screen, 10, 10));
foreach (name in ["empty.png", "broken.png", "missing.png"]) {
    try {
        Graphics.Image(name);
        println(name + " loaded");
    } catch (e) {
        println(e);
    }
}
exit(0);
