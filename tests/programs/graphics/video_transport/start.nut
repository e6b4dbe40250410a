// A 2-second video of a moving ball (clip.webm, made by the test): its state, volume and
// position, its frames changing on a canvas while it plays, pause holding the frame, the end
// of the video and looping.
local video = Graphics.Video("clip.webm");
local canvas = Graphics.Canvas(64, 48);

// What the video shows, drawn on a canvas and summed up as one number.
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

// Runs frames until `condition` holds; false after ten seconds of frames.
function frames(condition) {
    for (local i = 0; i < 600; ++i) {
        if (condition())
            return true;
        Util.fwait(60);
    }
    return false;
}

println("size " + video.getWidth() + "x" + video.getHeight() + " length " + format("%.1f", video.getLength()));
println("fresh " + video.isPlaying() + " " + video.isPaused() + " " + video.isLooped() + " " + video.getCursor());
println("bounds " + video.setCursor(video.getLength()) + " " + video.setCursor(-1) + " " + video.restart());
println("volume " + video.setVolume(0.5) + " " + video.getVolume() + " " + video.setVolume(1.5) + " "
        + video.setVolume(-0.1) + " " + video.getVolume());
println("seek " + video.setCursor(1.0) + " " + format("%.1f", video.getCursor()) + " " + video.setCursor(0));

println("play " + video.play() + " " + video.isPlaying());
Util.fwait(60);
local first = shown();
println("frames change " + frames(@() video.getCursor() > 0.6 && shown() != first));

println("pause " + video.pause() + " " + video.isPaused());
// The player settles on the paused picture first.
for (local i = 0; i < 10; ++i)
    Util.fwait(60);
local held = shown(), at = video.getCursor();
for (local i = 0; i < 20; ++i)
    Util.fwait(60);
println("pause holds " + (shown() == held) + " " + (video.getCursor() == at) + " " + video.isPlaying());
println("restart " + video.restart() + " " + video.isPlaying() + " " + video.isPaused());
println("stop " + video.stop() + " " + video.isPlaying() + " " + video.isPaused() + " " + video.getCursor());

video.play();
println("played to the end " + frames(@() !video.isPlaying()) + " " + video.getCursor());

println("loop " + video.loop() + " " + video.isLooped());
local last = 0.0;
println("starts again " + frames(function() {
    local cursor = video.getCursor();
    local wrapped = last > 1.5 && cursor < 1.0;
    last = cursor;
    return wrapped;
}) + " " + video.isPlaying() + " " + video.isLooped());
println("play after loop " + video.play() + " " + video.isLooped());
exit(0);
