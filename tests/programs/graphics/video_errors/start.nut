// Files that are no videos (half.ogv is cut short before its first whole pages) fail with the load message (in debug mode the reason goes to the
// console first); wrong arguments fail with the binding's message.
foreach (name in ["missing.ogv", "empty.ogv", "garbage.ogv", "truncated.ogv", "half.ogv", "tone.ogg"]) {
    try {
        Graphics.Video(name);
        println(name + " loaded");
    } catch (e) {
        println(e);
    }
}
foreach (make in [@() Graphics.Video(), @() Graphics.Video(1), @() Graphics.Video("clip.ogv", 1)]) {
    try {
        make();
        println("made");
    } catch (e) {
        println(e);
    }
}
// A video has no pixel access of its own.
println("getImageData" in Graphics.Video("clip.ogv"));
exit(0);
