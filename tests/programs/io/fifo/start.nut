// Every file this program asks for is a pipe that no one writes to. Each load must fail at
// once, as for a missing file; none may wait for a writer.
local function attempt(what, load) {
    local result;
    try {
        result = load();
        result = result == null ? "null" : typeof result == "string" ? result : typeof result;
    } catch (e) {
        result = "error";
    }
    print(what + "=" + result + "\n");
}
attempt("image", @() Graphics.Image("picture.png"));
attempt("sound", @() Audio.Sound("tone.wav"));
attempt("font", @() Graphics.registerFont("face.ttf") ? "registered" : "refused");
attempt("video", @() Graphics.Video("clip.ogv"));
attempt("text", @() IO.readTextFile("notes.txt"));
attempt("reader", @() IO.TextReader("notes.txt"));
attempt("blob", @() IO.File("data.bin").createBlob());
attempt("include", @() include("lib.nut"));
return 0;
