// Sprites: images and sounds from data.qva (packed from art/ with qvapack; make-sounds.sh
// makes the sounds), the 2D effects, additive blending, a turning star, a nine-slice panel,
// text in a plain and a gradation font, music that fades out over the last second and a pop on
// Space or Z. After two seconds the screen is saved to screenshot.png and the program ends.

// Set up: images and sounds come from the archive beside the program, as a shipped game's would.
local ball = Graphics.Image("ball.png");
local star = Graphics.Image("star.png");
local panel = Graphics.Image("panel.png");
local music = Audio.Sound("music.ogg");
local pop = Audio.Sound("pop.wav");
local pad = Input.Controller();
pad.setButton(0, ["key.space", "key.z"]);
music.loop();
local effects = [null, Graphics.Effect2D.Gray(), Graphics.Effect2D.Sepia(), Graphics.Effect2D.Nega()];
local tints = [[255, 255, 70, 70], [255, 70, 255, 70], [255, 70, 70, 255]];
local screen = Graphics.getScreenCanvas();
// Windows face names work: the Japanese gothic maps to an installed gothic face.
local caption = Graphics.Font("‚l‚r ƒSƒVƒbƒN", 12);
local title = Graphics.FontG("‚l‚r ƒSƒVƒbƒN", 16, true, false);   // bold, gradient from the top

for (local frame = 1; ; ++frame) {
    // Update.
    local t = frame / 60.0;
    pad.update();
    if (pad.isPushed(0))
        pop.play();
    // Counted in frames: silent at the end of frame 120, when the program ends.
    if (frame == 60)
        music.fadeOut(60);

    // Draw.
    screen.begin();
    screen.clear([255, 24, 28, 40]);
    // A 24 x 24 frame image stretched to any size: corners stay sharp, edges and centre stretch.
    screen.drawPanel(panel, [16, 16, 304, 224]);

    // The same ball drawn plainly and through each effect.
    foreach (i, effect in effects)
        screen.drawImage(ball, [44 + i * 44, 36], null, null, null, null, effect);
    // A silhouette: the Fill effect paints the ball's shape in one colour.
    screen.drawImage(ball, [220, 36], null, null, [255, 255, 200, 60], null, Graphics.Effect2D.Fill());

    // Three tinted balls circling each other; added together they turn white where all meet.
    foreach (i, tint in tints) {
        local a = t * 2.0 + i * 2.094;
        local x = 70 + (cos(a) * 14).tointeger(), y = 130 + (sin(a) * 14).tointeger();
        screen.drawImage(ball, [x, y, x + 48, y + 48], null, null, tint, Graphics.Blend.ADD);
    }

    // A star turning about its centre, inside a circle outline.
    screen.drawImage(star, [200, 110, 264, 174], null, [t * 3.0, 32, 32]);
    screen.drawCircle([232, 142, 44], Graphics.Paint.LINE, [255, 230, 220, 160]);
    screen.drawLines([[40, 206], [280, 206]], [160, 230, 220, 160]);

    // A title whose second colour fades from the top, and a caption centred by its measured width.
    screen.drawText(title, "ƒXƒvƒ‰ƒCƒg‚Æ•¶Žš", [28, 18], [255, 255, 255, 255], null, [255, 255, 170, 60]);
    local text = format("frame %d / 120", frame);
    screen.drawText(caption, text, [160 - caption.getWidth(text) / 2, 209], [255, 230, 220, 160]);
    screen.end();

    if (frame == 120) {
        print("screenshot.png saved: " + Graphics.saveImage("screenshot.png", screen) + "\n");
        exit(0);
    }
    Util.fwait(60);
}
