// Half a second of silence, then a looping tone in a group whose parent is at half volume,
// held for half a second, then faded out over 60 frames (one second at 60 frames a second),
// then half a second of silence.
local music = Audio.Group();
local inner = Audio.Group(music);
music.setVolume(0.5);
local tone = Audio.Sound("tone.wav", inner);
for (local i = 0; i < 30; ++i)
	Util.fwait(60);
tone.loop();
for (local i = 0; i < 30; ++i)
	Util.fwait(60);
tone.fadeOut(60);
local frames = 0;
while (tone.isPlaying() && frames < 600) {
	Util.fwait(60);
	++frames;
}
print("stopped after " + frames + " frames\n");
for (local i = 0; i < 30; ++i)
	Util.fwait(60);
exit(0);
