// Loads the saved state (or starts a new one), plays a few frames, saves it again and ends.
// Shows Util.serialize / Util.deserialize with IO.readTextFile / IO.writeTextFile.
const SAVE = "save.txt";

local state = { runs = 0, best = 0, items = ["sword"] };
if (IO.existsFile(SAVE)) {
    state = Util.deserialize(IO.readTextFile(SAVE));
    println("loaded: runs " + state.runs + ", best " + state.best);
} else {
    println("new game");
}

state.runs += 1;
local score = 0;
local fps = Util.Fps(60);
for (local frame = 0; frame < 30; ++frame) {
    score += frame % 7;          // stands in for the game's own update
    halt();                      // the frame ends here; the host presents and pumps events
    fps.wait();
}
if (score > state.best) state.best = score;
if (state.items.find("shield") == null) state.items.append("shield");

IO.writeTextFile(SAVE, Util.serialize(state));
println("saved: runs " + state.runs + ", best " + state.best + ", items " + state.items.len());
exit(0);
