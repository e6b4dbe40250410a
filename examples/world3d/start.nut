// World3d: a textured crate turning under the fixed light in front of a field of crates that
// fades into fog. Every crate shares one model (loaded once through the model cache); crates
// outside the view are culled. After two seconds the screen is saved to screenshot.png.

// Set up: one fog for every crate, the same colour as the sky so that distance dissolves them.
local sky = [255, 150, 172, 204];
local fog = Graphics.Effect3D.Fog(sky, 12, 55);
local world = Graphics.World();

local hero = world.createActor("crate.mqo");
hero.setPosition(-2.2, 0.4, 1.0);
hero.setScale(1.2, 1.2, 1.2);
hero.setPriority(1);

local field = [];
for (local row = 0; row < 12; ++row) {
    for (local column = -4; column <= 4; ++column) {
        local crate = world.createActor("crate.mqo");
        crate.setPosition(column * 4.5, -3.5, 6.0 + row * 5.0);
        crate.setRotation(0, (row * 9 + column) * 0.4, 0);
        crate.setEffect(0, fog);
        field.append(crate);
    }
}
// One crate is tinted, showing that every actor owns its materials.
field[15].setDiffuse(0, [255, 255, 150, 110]);

local camera = Graphics.Camera();
camera.setLook(0, -1, 8);
local screen = Graphics.getScreenCanvas();

for (local frame = 1; ; ++frame) {
    // Update: the crate turns; the camera sways slowly from side to side.
    local t = frame / 60.0;
    hero.setRotation(t * 0.6, t * 1.1, 0);
    camera.setPosition(sin(t * 0.5) * 3.0, 2.0, -6.0);

    // Draw: the sky, then the world over it.
    screen.begin();
    screen.clear(sky);
    screen.drawWorld(world, camera);
    screen.end();

    if (frame == 120) {
        print("screenshot.png saved: " + Graphics.saveImage("screenshot.png", screen) + "\n");
        exit(0);
    }
    Util.fwait(60);
}
