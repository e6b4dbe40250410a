// Groups pass transport down to every member, sub-groups included, and play again after a
// stop. tone.wav is a second of sound.
local top = Audio.Group();
local sub = Audio.Group(top);
local a = Audio.Sound("tone.wav", top);
local b = Audio.Sound("tone.wav", sub);
function state() {
	return "a " + a.isPlaying() + "/" + a.isPaused() + " b " + b.isPlaying() + "/" + b.isPaused()
		+ " top " + top.isPlaying() + "/" + top.isPaused() + "\n";
}
local channel = top.loop();
print("loop " + (channel instanceof Audio.Channel) + " " + state());
top.pause();
print("pause " + state());
top.restart();
print("restart " + state());
top.stop();
print("stop " + state() + "channel " + channel.isInvalid() + "\n");
channel = top.play();
print("play again " + (channel != null) + " " + state());
print("speed " + channel.setSpeed(1.5) + " " + channel.setSpeed(0.75) + " " + channel.getSpeed() + "\n");
sub.stop();
print("sub stop " + state());
print("empty group plays " + (Audio.Group().play() != null) + ", length " + top.getLength() + "\n");
print("fade " + top.fadeOut(2) + "\n");
Util.fwait(60);
Util.fwait(60);
Util.fwait(60);
print("faded " + state() + "volume " + top.getVolume() + "\n");
exit(0);
