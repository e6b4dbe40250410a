// What a script meets when it gets an Audio call wrong: the error texts, and refusals that
// change nothing. tone.wav is a second of sound; sounds/text.wav is not a sound at all.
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
local channel = tone.play();
print("channel " + channel.setVolume(2.0) + " " + channel.setSpeed(0.4) + " " + channel.setSpeed(2.5) + " "
	+ channel.getVolume() + " " + channel.getSpeed() + "\n");
local empty = Audio.Channel();
print("empty " + empty.isInvalid() + " " + empty.isPlaying() + " " + empty.stop() + " " + empty.setVolume(0.5) + " "
	+ empty.getVolume() + " " + empty.fade(10, 0.0) + " " + empty.fadeOut(10) + "\n");
exit(0);
