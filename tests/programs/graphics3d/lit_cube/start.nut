// A white cube seen from the front left under the fixed light: the front face is turned
// towards the light, the left face away from it.
function px(canvas, x, y) {
    local d = canvas.getImageData(x, y, 1, 1).data;
    return d[2] + "," + d[1] + "," + d[0] + "," + d[3];
}
local canvas = Graphics.Canvas(64, 64);
local world = Graphics.World();
local cube = world.createActor("cube.mqo");
local camera = Graphics.Camera();
camera.setPosition([-3.0, 0.5, -3.0]);
camera.setLook(0, 0, 0);
camera.setAspect(64, 64);
canvas.begin();
canvas.clear([255, 0, 0, 0]);
println("drawn " + canvas.drawWorld(world, camera));
canvas.end();
println("front " + px(canvas, 42, 33));
println("left " + px(canvas, 21, 33));
println("background " + px(canvas, 2, 2));
exit(0);
