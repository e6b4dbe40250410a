// Makes every picture and sound of examples/game from numbers: sprites as 32-bit TGA images
// (computed pixel by pixel, four samples a side for smooth edges) and sounds as 16-bit WAV
// files (synthesised square, triangle and noise voices). The files go to out/; pack them with
//   build/qvapack -o examples/game/data.qva examples/game-assets/out
// Run: build/quorvantis --root examples/game-assets

IO.mkdir("out");

// ---------------------------------------------------------------------------------------------
// Pictures

// A TGA file: 18-byte header (true colour, 32 bits, 8 alpha bits, top row first), then the
// pixels as blue, green, red, alpha.
function writeTga(name, width, height, shade) {
    local out = IO.BinaryWriter("out/" + name);
    foreach (b in [0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0]) out.writeUint8(b);
    out.writeUint16(width);
    out.writeUint16(height);
    out.writeUint8(32);
    out.writeUint8(0x28);
    for (local y = 0; y < height; ++y) {
        for (local x = 0; x < width; ++x) {
            local c = sample(shade, x, y);
            out.writeUint8(c[2]); out.writeUint8(c[1]); out.writeUint8(c[0]); out.writeUint8(c[3]);
        }
    }
    out.close();
    print("out/" + name + "\n");
}

// The average of 4 x 4 samples of shade(x, y) -> [r, g, b, a] (0..1) or null, as bytes.
function sample(shade, px, py) {
    local r = 0.0, g = 0.0, b = 0.0, a = 0.0;
    for (local i = 0; i < 4; ++i) {
        for (local j = 0; j < 4; ++j) {
            local c = shade(px + (j + 0.5) / 4, py + (i + 0.5) / 4);
            if (c == null) continue;
            r += c[0] * c[3]; g += c[1] * c[3]; b += c[2] * c[3]; a += c[3];
        }
    }
    if (a == 0) return [0, 0, 0, 0];
    return [byte(r / a), byte(g / a), byte(b / a), byte(a / 16)];
}

function byte(v) { return Math.clamp((v * 255 + 0.5).tointeger(), 0, 255); }
function mix(c1, c2, t) { return Math.lerp(c1, c2, Math.clamp_v(t, 0.0, 1.0)); }

// Even-odd test of a point against a polygon given as [[x, y], ...].
function inPolygon(points, x, y) {
    local inside = false;
    for (local i = 0, j = points.len() - 1; i < points.len(); j = i++) {
        local a = points[i], b = points[j];
        if ((a[1] > y) != (b[1] > y) && x < (b[0] - a[0]) * (y - a[1]) / (b[1] - a[1]) + a[0])
            inside = !inside;
    }
    return inside;
}

// The star: five points, yellow at the centre and orange at the tips, in a faint glow.
local starPoints = [];
for (local i = 0; i < 10; ++i) {
    local angle = PI * i / 5 - PI / 2, radius = i % 2 == 0 ? 14.5 : 6.0;
    starPoints.append([16 + cos(angle) * radius, 16 + sin(angle) * radius]);
}
writeTga("star.tga", 32, 32, function(x, y) {
    local d = Math.distance(x, y, 16, 16);
    if (inPolygon(starPoints, x, y))
        return mix([1.0, 0.97, 0.6, 1.0], [1.0, 0.62, 0.12, 1.0], d / 14.0);
    return d < 16 ? [1.0, 0.85, 0.4, 0.25 * (1 - d / 16)] : null;
});

// The rock: a lumpy grey disc lit from the top left, with two craters.
writeTga("rock.tga", 32, 32, function(x, y) {
    local dx = x - 16, dy = y - 16, angle = atan2(dy, dx);
    local radius = 12.5 + 1.5 * sin(3 * angle) + 0.8 * sin(5 * angle + 1);
    local d = sqrt(dx * dx + dy * dy);
    if (d > radius) return null;
    local light = Math.clamp_v(0.75 - (dx + dy) / 40.0, 0.35, 1.0);
    foreach (crater in [[11, 13, 3.5], [20, 20, 2.5]])
        if (Math.distance(x, y, crater[0], crater[1]) < crater[2]) light *= 0.7;
    local edge = d > radius - 1.2 ? 0.6 : 1.0;
    return [0.55 * light * edge, 0.48 * light * edge, 0.42 * light * edge, 1.0];
});

// The player's saucer: a glass dome on a body with three lights.
writeTga("ship.tga", 48, 32, function(x, y) {
    local dome = ((x - 24) * (x - 24)) / 100.0 + ((y - 15) * (y - 15)) / 81.0;
    local body = ((x - 24) * (x - 24)) / 529.0 + ((y - 21) * (y - 21)) / 42.0;
    if (body <= 1.0) {
        foreach (lx in [12, 24, 36])
            if (Math.distance(x, y, lx, 22) < 2.2) return [1.0, 0.95, 0.5, 1.0];
        return mix([0.75, 0.8, 0.95, 1.0], [0.3, 0.35, 0.55, 1.0], (y - 15) / 12.0);
    }
    if (dome <= 1.0 && y < 17) return mix([0.75, 1.0, 1.0, 0.9], [0.25, 0.65, 0.85, 0.8], dome);
    return null;
});

// The panel: a rounded frame, stretched as nine slices (the corners keep their 8 pixels).
writeTga("panel.tga", 24, 24, function(x, y) {
    local cx = Math.clamp_v(x, 8.0, 16.0), cy = Math.clamp_v(y, 8.0, 16.0);
    local d = Math.distance(x, y, cx, cy);     // 0 inside the middle, up to 8 at the edge
    if (d > 7.5) return null;
    if (d > 5.5) return [0.7, 0.82, 1.0, 1.0];
    return [0.06, 0.09, 0.22, 0.85];
});

// A spark for the bursts: a soft white dot, drawn added to what is below.
writeTga("spark.tga", 8, 8, function(x, y) {
    local d = Math.distance(x, y, 4, 4) / 4;
    return d < 1 ? [1.0, 1.0, 0.9, (1 - d) * (1 - d)] : null;
});

// ---------------------------------------------------------------------------------------------
// Sounds

const RATE = 22050;
local noise = Math.Random(7);

// A mono 16-bit WAV file from an array of samples between -1 and 1.
function writeWav(name, samples) {
    local out = IO.BinaryWriter("out/" + name);
    local tag = function(text) { foreach (c in text) out.writeUint8(c); };
    tag("RIFF"); out.writeInt32(36 + samples.len() * 2); tag("WAVE");
    tag("fmt "); out.writeInt32(16);
    out.writeUint16(1); out.writeUint16(1); out.writeInt32(RATE); out.writeInt32(RATE * 2);
    out.writeUint16(2); out.writeUint16(16);
    tag("data"); out.writeInt32(samples.len() * 2);
    foreach (s in samples) out.writeInt16((Math.clamp_v(s, -1.0, 1.0) * 32000).tointeger());
    out.close();
    print("out/" + name + "\n");
}

function square(phase) { return phase % 1.0 < 0.5 ? 1.0 : -1.0; }
function triangle(phase) { return 4 * fabs(phase % 1.0 - 0.5) - 1; }
function note(semitones) { return 440.0 * pow(2, semitones / 12.0); }  // 0 is A4

// seconds of sound from voice(t, length) -> sample.
function synth(seconds, voice) {
    local count = (seconds * RATE).tointeger(), samples = array(count);
    for (local i = 0; i < count; ++i) samples[i] = voice(i.tofloat() / RATE, seconds);
    return samples;
}

// A star caught: a square blip sweeping up an octave.
writeWav("get.wav", synth(0.12, function(t, length) {
    return 0.35 * (1 - t / length) * square(t * (880 + 880 * t / length));
}));

// A rock hit: a noise burst over a falling thump.
writeWav("hit.wav", synth(0.35, function(t, length) {
    local fade = exp(-t * 12);
    return fade * (0.4 * (noise.nextFloat() * 2 - 1) + 0.5 * sin(2 * PI * (110 - 60 * t) * t));
}));

// A menu move: a short click.
writeWav("select.wav", synth(0.06, function(t, length) {
    return 0.3 * (1 - t / length) * square(t * 1320);
}));

// Game over: three falling notes and a low one.
local overNotes = [-2, -5, -9, -21];
writeWav("over.wav", synth(1.4, function(t, length) {
    local i = Math.min(3, (t / 0.25).tointeger());
    local start = i * 0.25, f = note(overNotes[i]);
    return 0.4 * exp(-(t - start) * (i == 3 ? 2.5 : 6)) * triangle((t - start) * f);
}));

// The music: eight seconds at 120 beats a minute that loop seamlessly. A square melody on a
// triangle bass (I - vi - IV - V in C), with a soft noise tick on the off-beats.
const STEP = 0.25;                                  // an eighth note
local melody = [ 3,  7, 10,  7, 15, 14, 10,  7,      // semitones from A4; null is a rest
                 5, 10, 12, 10, 7, null,  5, 7,
                 8,  5,  3,  5, 8, 10, 12, 10,
                 7, 10, 14, 12, 10, 7, null, null];
local bass = [-21, -24, -28, -26];                   // C3, A2, F2, G2, one per bar
writeWav("music.wav", synth(8.0, function(t, length) {
    local step = (t / STEP).tointeger(), into = t - step * STEP;
    local bar = step / 8;
    local s = 0.28 * triangle(t * note(bass[bar])) * (0.6 + 0.4 * exp(-(t - bar * 2.0) * 1.5));
    local m = melody[step];
    if (m != null) s += 0.12 * square(into * note(m)) * exp(-into * 6);
    if (step % 2 == 1 && into < 0.03) s += 0.06 * (noise.nextFloat() * 2 - 1) * (1 - into / 0.03);
    return s;
}));

exit(0);
