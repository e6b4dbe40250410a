// Falling Stars: catch the stars, dodge the rocks. Each scene (title, keys, play, game over,
// records) is a function that runs its own frames and returns the scene that comes next.
// Pictures and sounds come from data.qva, made by examples/game-assets.

local screen = Graphics.getScreenCanvas();
local art = {}, sound = {};
foreach (name in ["ship", "star", "rock", "panel", "spark"]) art[name] <- Graphics.Image(name + ".tga");
foreach (name in ["get", "hit", "select", "over"]) sound[name] <- Audio.Sound(name + ".wav");
local music = Audio.Sound("music.wav");
local font = Graphics.Font(TEXT.font, 20);
local logo = Graphics.FontG(TEXT.font, 72, true, false, 255, 0, 0.6);
local banner = Graphics.FontG(TEXT.font, 48, true, false, 255, 0, 0.6);

// Frames shown so far: the runtime's frame number (quorvantis --screenshot N FILE saves frame N).
local frame = 0;

// Ends the frame: shows what was drawn, waits for the next sixtieth of a second, reads input.
function show() {
    screen.end();
    ++frame;
    Util.fwait(60);
    pad.update();
    screen.begin();
}

// The night sky: a gradient and fifty twinkling stars.
local twinkles = [], dots = Math.Random(1);
for (local i = 0; i < 50; ++i) twinkles.append([dots.nextInt(0, 636), dots.nextInt(0, 476), dots.nextFloat(0.0, 6.3)]);
function drawSky() {
    screen.drawShape([[0, 0, 0x081030FF], [640, 0, 0x081030FF], [640, 480, 0x402860FF], [0, 480, 0x402860FF]]);
    foreach (t in twinkles) {
        local alpha = (150 + 100 * sin(frame * 0.05 + t[2])).tointeger();
        screen.drawImage(art.spark, [t[0], t[1]], null, null, [alpha, 255, 255, 255], Graphics.Blend.ADD);
    }
}

// Text centred across the screen; a gradation face takes its second colour from `glow`.
function centred(text, y, colour = [255, 255, 255, 255], face = null, glow = null) {
    if (face == null) face = font;
    screen.drawText(face, text, [320 - face.getWidth(text) / 2, y], colour, null, glow);
}

function title() {
    local choice = Util.LoopCounter(0, TEXT.menu.len() - 1);
    while (true) {
        if (pad.isPushed(Button.UP)) { choice.dec(); sound.select.play(); }
        if (pad.isPushed(Button.DOWN)) { choice.inc(); sound.select.play(); }
        if (pad.isPushed(Button.OK)) {
            sound.select.play();
            return [play, keys, records][choice.get()];
        }
        drawSky();
        centred(TEXT.title, 90, [255, 255, 240, 120], logo, [255, 255, 140, 40]);
        centred(TEXT.subtitle, 180, [255, 180, 200, 255]);
        screen.drawPanel(art.panel, [220, 240, 420, 380]);
        foreach (i, item in TEXT.menu)
            centred(item, 260 + i * 38, i == choice.get() ? [255, 255, 230, 90] : [255, 150, 160, 190]);
        centred(TEXT.help, 420, [255, 200, 210, 240]);
        show();
    }
}

// Asks for a key for each button in turn (after every key was let go) and saves them.
function keys() {
    local joystick = ["joy0.up", "joy0.down", "joy0.left", "joy0.right", "joy0.btn1"];
    foreach (button, name in TEXT.buttons) {
        local key = null, released = false;
        while (key == null) {
            local held = Input.getKeyboardKeys();
            if (held.len() == 0) released = true;
            else if (released) key = held[0];
            drawSky();
            screen.drawPanel(art.panel, [100, 160, 540, 320]);
            centred(TEXT.keys, 185, [255, 255, 230, 90]);
            centred(format(TEXT.keysAsk, name), 245);
            show();
        }
        pad.setButton(button, [key, joystick[button]]);
        sound.select.play();
        Log.i("keys", name + " is " + key);
    }
    saveKeys();
    while (Input.getKeyboardKeys().len() > 0) show();   // the last key must not also choose a menu entry
    return title;
}

function play() {
    local random = Math.Random(frame);      // seeded with the start frame: a replay plays the same game
    local score = 0, lives = 3, level = 1, safe = 0, x = 320;
    local things = [], sparks = [];
    local ship = Collision.Rectangle(0, 440, 0, 452), thing = Collision.Circle(0, 0, 12);
    local channel = music.loop();
    if (channel) channel.fade(60, 0.0, 0.6);
    Log.i("play", "started at frame " + frame);

    for (local t = 0; lives > 0; ++t) {
        if (pad.isPressed(Button.LEFT)) x = Math.max(24, x - 6);
        if (pad.isPressed(Button.RIGHT)) x = Math.min(616, x + 6);
        ship.left = x - 20;
        ship.right = x + 20;
        // Something falls every half second or faster; a rock heads for where the ship is.
        if (t % Math.max(10, 34 - level * 4) == 0) {
            local it = { rock = random.nextInt(0, 99) < 25 + level * 5, x = random.nextInt(20, 620).tofloat(),
                         y = -16.0, vx = 0.0, vy = 1.5 + level * 0.5 + random.nextFloat(0.0, 1.5) };
            if (it.rock) it.vx = (x - it.x) * it.vy / 456;
            things.append(it);
        }
        foreach (it in things) {
            it.x += it.vx;
            it.y += it.vy;
            thing.x = it.x.tointeger();
            thing.y = it.y.tointeger();
            if (!Collision.intersects(ship, thing)) continue;
            if (!it.rock) {
                score += 10 * level;
                sound.get.play();
                for (local i = 0; i < 10; ++i)
                    sparks.append({ x = it.x, y = it.y, vx = random.nextFloat(-3.0, 3.0), vy = random.nextFloat(-4.0, 1.0), life = 30 });
            } else if (safe == 0) {
                --lives;
                safe = 90;
                sound.hit.play();
                Log.i("play", "hit by a rock, " + lives + " lives left");
            } else {
                continue;
            }
            it.y = 1000.0;      // caught or hit: gone below the screen
        }
        Collection.remove(things, @(i, it) it.y > 500);
        foreach (s in sparks) { s.x += s.vx; s.y += s.vy; s.vy += 0.2; --s.life; }
        Collection.remove(sparks, @(i, s) s.life <= 0);
        if (score >= level * 300) {
            ++level;
            Log.i("play", "level " + level);
        }
        if (safe > 0) --safe;

        drawSky();
        foreach (it in things)
            screen.drawImage(it.rock ? art.rock : art.star, [it.x.tointeger() - 16, it.y.tointeger() - 16], null,
                             [(it.rock ? 0.05 : -0.03) * t, 16, 16]);
        if (safe % 10 < 6) screen.drawImage(art.ship, [x - 24, 424]);
        foreach (s in sparks)
            screen.drawImage(art.spark, [s.x.tointeger() - 4, s.y.tointeger() - 4], null, null, [s.life * 8, 255, 240, 160], Graphics.Blend.ADD);
        screen.drawText(font, format(TEXT.score, score), [16, 12]);
        screen.drawText(font, format(TEXT.level, level), [16, 38], [255, 200, 210, 240]);
        for (local i = 0; i < lives; ++i) screen.drawImage(art.ship, [584 - i * 44, 12, 620 - i * 44, 36]);
        show();
    }
    if (channel) channel.fadeOut(90);
    return @() gameOver(score, level);
}

function gameOver(score, level) {
    sound.over.play();
    local place = addScore(score, level);
    print(format("final score %d\n", score));
    Log.i("over", format("score %d at frame %d, %s", score, frame, place == null ? "not in the table" : "place " + (place + 1)));
    for (local t = 0; ; ++t) {
        if (t > 30 && pad.isPushed(Button.OK)) return records;
        drawSky();
        screen.drawPanel(art.panel, [120, 120, 520, 360]);
        centred(TEXT.gameOver, 150, [255, 255, 120, 120], banner, [255, 255, 230, 90]);
        centred(format(TEXT.score, score), 250);
        if (place == 0) centred(TEXT.record, 285, [255, 255, 230, 90]);
        centred(TEXT.next, 320, [255, 150, 160, 190]);
        show();
    }
}

function records() {
    for (local t = 0; ; ++t) {
        if (t > 10 && pad.isPushed(Button.OK)) {
            sound.select.play();
            return title;
        }
        drawSky();
        screen.drawPanel(art.panel, [140, 80, 500, 400]);
        centred(TEXT.records, 100, [255, 255, 230, 90]);
        foreach (i, entry in scores)
            centred(format(TEXT.entry, i + 1, entry.score, entry.level), 160 + i * 40);
        centred(TEXT.next, 360, [255, 150, 160, 190]);
        show();
    }
}

loadKeys();
loadScores();
screen.begin();
local scene = title;
while (true) {
    scene = scene();
    show();     // one frame between scenes, so the push that ends one is not seen by the next
}
