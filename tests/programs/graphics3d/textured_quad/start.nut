// A textured square filling the middle half of the view: the texture's quadrants land where
// they are in the image, neither upside down nor mirrored, and its edges where the
// projection puts them.
function px(canvas, x, y) {
    local d = canvas.getImageData(x, y, 1, 1).data;
    return d[2] + "," + d[1] + "," + d[0];
}
local canvas = Graphics.Canvas(64, 64);
local world = Graphics.World();
local quad = world.createActor("models/textured_quad.mqo");
local camera = Graphics.Camera();
camera.setPosition(0, 0, -2);
camera.setFov(PI / 2);
camera.setAspect(1.0);
canvas.begin();
canvas.clear([255, 0, 0, 0]);
canvas.drawWorld(world, camera);
canvas.end();
println("top left " + px(canvas, 20, 20));
println("top right " + px(canvas, 43, 20));
println("bottom left " + px(canvas, 20, 43));
println("bottom right " + px(canvas, 43, 43));
println("across " + px(canvas, 15, 20) + " " + px(canvas, 16, 20) + " " + px(canvas, 47, 20) + " " + px(canvas, 48, 20));
println("down " + px(canvas, 20, 15) + " " + px(canvas, 20, 16) + " " + px(canvas, 20, 47) + " " + px(canvas, 20, 48));

// Without its texture the material shows its own lit colour.
quad.setTexture(0, 0, null);
canvas.begin();
canvas.drawWorld(world, camera);
canvas.end();
println("untextured " + px(canvas, 20, 20));
exit(0);
