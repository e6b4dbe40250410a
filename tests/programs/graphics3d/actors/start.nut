// Which actor shows: priority order at the same place, visibility, release, and culling of
// an actor outside the view.
function centre(canvas) {
    local d = canvas.getImageData(32, 32, 1, 1).data;
    return d[2] + "," + d[1] + "," + d[0];
}
local canvas = Graphics.Canvas(64, 64);
local camera = Graphics.Camera();
camera.setPosition(0, 0, -4);
camera.setAspect(1.0);
local world = Graphics.World();
local red = world.createActor("cube.mqo");
local green = world.createActor("cube.mqo");
red.setDiffuse(0, [255, 0, 0]);
green.setDiffuse(0, [0, 255, 0]);
function draw() {
    canvas.begin();
    canvas.clear([255, 0, 0, 255]);
    canvas.drawWorld(world, camera);
    canvas.end();
    return centre(canvas);
}
red.setPriority(5);
green.setPriority(-1);
println("red last " + draw());
green.setPriority(6);
println("green last " + draw());
green.setVisible(false);
println("green hidden " + draw() + " " + green.isVisible());
green.setVisible(true);
green.release();
println("green released " + draw() + " " + green.isReleased());
red.setPosition([100.0, 0.0, 0.0]);
println("red outside " + draw());
// A wall far wider and taller than the view: its faces fill it, yet no corner of its box is
// inside, so with clipping on it is culled.
red.setPosition(0, 0, 20);
red.setScale(1000, 1000, 1);
red.setDiffuse(0, [255, 255, 255]);
println("wall culled " + draw());
red.setClipping(false);
println("wall drawn " + draw() + " " + red.isClipping());
red = null;
println("dropped " + draw());
exit(0);
