// What a script meets when it gets an Audio call wrong: the error texts, and refusals that
// change nothing. tone.wav is a second of sound; sounds/text.wav is not a sound at all.
// sounds/nodata.wav has no data chunk; sounds/widebits.wav claims 24 bits in 16-bit blocks.
function caught(f) {
	try { f(); } catch (e) { return e; }
	return "no error";
}
local tone = Audio.Sound("tone.wav");
local lines = [
	caught(@() Audio.Sound("missing.wav")),
	caught(@() Audio.Sound("sounds/text.wav")),
	caught(@() Audio.Sound()),
	caught(@() Audio.Sound(1)),
	caught(@() Audio.Sound("tone.wav", null)),
	caught(@() Audio.Sound("tone.wav", Util.Fps(30))),
	caught(@() Audio.Sound("tone.wav", tone)),
	caught(@() Audio.Group(1)),
	caught(@() Audio.Group(tone)),
	caught(@() Audio.Group(Audio.Group(), Audio.Group())),
	caught(@() tone.play("x")),
	caught(@() tone.play(1, 2)),
	caught(@() tone.loop(0, 0, 0, 0)),
	caught(@() tone.fade(1)),
	caught(@() tone.setVolume("loud")),
];
foreach (line in lines)
	print(line + "\n");

// Out of range: refused, nothing changed.
print("volume " + tone.setVolume(1.5) + " " + tone.setVolume(-0.1) + " " + tone.getVolume() + "\n");
print("speed " + tone.setSpeed(2.5) + " " + tone.setSpeed(-1) + " " + tone.getSpeed() + "\n");
print("no channel " + (tone.play(tone.getLength()) == null) + " " + (tone.play(-1) == null) + " "
	+ (tone.loop(0, 0, tone.getLength()) == null) + " " + (tone.loop(-1) == null) + "\n");
print("fade " + tone.fade(-1, 0.0) + " " + tone.fadeOut(-5) + " " + tone.getVolume() + "\n");
// Fades take volumes by the rule of setVolume.
local group = Audio.Group();
print("fade range " + tone.fade(10, 5.0) + " " + tone.fade(10, -1.0) + " " + tone.fade(10, 0.0 / 0.0) + " "
	+ tone.fade(10, 1.5, 0.0) + " " + group.fade(10, 0.0 / 0.0, 0.5) + " " + group.fade(10, 0.0, 1.0) + " "
	+ tone.getVolume() + "\n");
// A WAV without data is a sound that never plays; a bits field that contradicts the block
// align gives way to the block align.
local nodata = Audio.Sound("sounds/nodata.wav");
print("nodata " + nodata.getLength() + " " + (nodata.play() == null) + " " + (nodata.loop() == null) + "\n");
print("widebits " + Audio.Sound("sounds/widebits.wav").getLength() + "\n");
local channel = tone.play();
print("channel " + channel.setVolume(2.0) + " " + channel.setSpeed(0.4) + " " + channel.setSpeed(2.5) + " "
	+ channel.getVolume() + " " + channel.getSpeed() + "\n");
local empty = Audio.Channel();
print("empty " + empty.isInvalid() + " " + empty.isPlaying() + " " + empty.stop() + " " + empty.setVolume(0.5) + " "
	+ empty.getVolume() + " " + empty.fade(10, 0.0) + " " + empty.fadeOut(10) + "\n");
exit(0);
