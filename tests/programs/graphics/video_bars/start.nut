// Colour bars 350 pixels wide (bars.ogv, made by the test) drawn on the screen: points near
// the corners and in the middle, away from the bars' moving noise, are printed as blue, green,
// red and alpha for the test to compare with the frame.
local video = Graphics.Video("bars.ogv");
local screen = Graphics.getScreenCanvas();
video.play();
Util.fwait(60);
screen.begin();
screen.drawImage(video, [0, 0]);
screen.end();
foreach (p in [[10, 2], [340, 2], [175, 12], [10, 21], [170, 21]]) {
    local d = screen.getImageData(p[0], p[1], 1, 1).data;
    println(p[0] + "," + p[1] + " " + d[0] + " " + d[1] + " " + d[2] + " " + d[3]);
}
exit(0);
