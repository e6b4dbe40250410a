// Writes the sprites example's sounds as 16-bit mono WAV files: pop.wav, a short rising blip,
// and music.wav, a four-bar loop that make-sounds.sh then encodes as Ogg Vorbis. Run by the
// runtime itself: quorvantis --root make-sounds OUTPUT-FOLDER (an absolute path).
const RATE = 22050;

function writeWav(path, samples)
{
	local out = IO.BinaryWriter(path, IO.OpenOption.TRUNCATE);
	local tag = function(text) { foreach (c in text) out.writeUint8(c); };
	tag("RIFF"); out.writeInt32(36 + samples.len() * 2); tag("WAVE");
	tag("fmt "); out.writeInt32(16); out.writeUint16(1); out.writeUint16(1);
	out.writeInt32(RATE); out.writeInt32(RATE * 2); out.writeUint16(2); out.writeUint16(16);
	tag("data"); out.writeInt32(samples.len() * 2);
	foreach (s in samples)
		out.writeInt16((Math.clamp(s, -1.0, 1.0) * 32767).tointeger());
	out.close();
}

// A note: a sine with two overtones, a quick attack and an exponential decay.
function addNote(samples, at, hz, seconds, loudness)
{
	local n = (seconds * RATE).tointeger();
	for (local i = 0; i < n && at + i < samples.len(); ++i) {
		local t = i.tofloat() / RATE;
		local envelope = Math.min(1.0, t * 200.0) * exp(-t * 4.0) * loudness;
		local w = 2.0 * PI * hz * t;
		samples[at + i] += envelope * (sin(w) + 0.3 * sin(2.0 * w) + 0.1 * sin(3.0 * w));
	}
}

local folder = cmdline.len() > 1 ? cmdline[1] : ".";

// The blip: a sine sweeping from 600 to 1400 Hz in 0.12 s as it dies away.
local pop = array((0.12 * RATE).tointeger(), 0.0);
local phase = 0.0;
foreach (i, _ in pop) {
	local k = i.tofloat() / pop.len();
	phase += 2.0 * PI * (600.0 + 800.0 * k) / RATE;
	pop[i] = 0.6 * sin(phase) * (1.0 - k);
}
writeWav(folder + "/pop.wav", pop);

// The music: a bass note and an arpeggio in each one-second bar: A minor, F, C, G.
local chords = [[110.0, 220.0, 261.63, 329.63], [87.31, 174.61, 220.0, 261.63],
                [130.81, 261.63, 329.63, 392.0], [98.0, 196.0, 246.94, 293.66]];
local music = array(4 * RATE, 0.0);
foreach (bar, chord in chords) {
	addNote(music, bar * RATE, chord[0], 1.0, 0.35);
	for (local step = 0; step < 4; ++step)
		addNote(music, bar * RATE + step * RATE / 4, chord[1 + step % 3] * 2.0, 0.25, 0.15);
}
writeWav(folder + "/music.wav", music);
print("pop.wav and music.wav written to " + folder + "\n");
