// Fades count frames: a fade called in a frame takes its first step at the end of that
// frame and reaches its target at the end of the 60th frame after it. The program is paced
// by Util.fwait, one frame per call. tone.wav is a second of sound, sounds/blip.wav a
// twentieth.
local tone = Audio.Sound("tone.wav");
tone.loop();
print("fade " + tone.fade(60, 0.0) + "\n");
local volumes = [];
local frames = 0;
while (tone.getVolume() > 0.0 && frames < 200) {
	Util.fwait(60);
	++frames;
	volumes.append(tone.getVolume());
}
print("zero after " + frames + " frames, still playing " + tone.isPlaying() + "\n");
print("after 1: " + volumes[0] + ", after 31: " + volumes[30] + "\n");
tone.stop();

local music = Audio.Sound("tone.wav");
music.loop();
music.setVolume(0.5);
music.fadeOut(60);
frames = 0;
while (music.isPlaying() && frames < 200) {
	Util.fwait(60);
	++frames;
}
print("fadeOut stopped after " + frames + " frames at volume " + music.getVolume() + "\n");

local channel = Audio.Sound("tone.wav").loop();
channel.fadeOut(30);
frames = 0;
while (!channel.isInvalid() && frames < 200) {
	Util.fwait(60);
	++frames;
}
print("channel fadeOut stopped after " + frames + " frames\n");

// A channel whose sound ran out is released; the handle the script kept still answers.
local blip = Audio.Sound("sounds/blip.wav");
local kept = blip.play();
kept.setVolume(0.25);
frames = 0;
while (!kept.isInvalid() && frames < 300) {
	Util.fwait(60);
	++frames;
}
print("blip ended " + (frames < 300) + ", sound playing " + blip.isPlaying() + "\n");
print("kept " + kept.isInvalid() + " " + kept.isPlaying() + " " + kept.isPaused() + " " + kept.stop() + " "
	+ kept.pause() + " " + kept.restart() + " " + kept.setVolume(0.5) + " " + kept.getVolume() + "\n");
exit(0);
