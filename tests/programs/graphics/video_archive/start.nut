// A video inside data.qva, packed by the test: it plays from the archive like from a folder.
local video = Graphics.Video("movies\\clip.ogv");
local canvas = Graphics.Canvas(64, 48);
function shown() {
    canvas.begin();
    canvas.clear();
    canvas.drawImage(video, [0, 0]);
    canvas.end();
    local sum = 0;
    foreach (i, byte in canvas.getImageData().data)
        sum = (sum * 31 + byte) % 1000000007;
    return sum;
}
println("size " + video.getWidth() + "x" + video.getHeight() + " length " + format("%.1f", video.getLength()));
video.play();
Util.fwait(60);
local first = shown(), changed = false;
for (local i = 0; i < 600 && !changed; ++i) {
    Util.fwait(60);
    changed = video.getCursor() > 0.6 && shown() != first;
}
println("frames change " + changed);
exit(0);
