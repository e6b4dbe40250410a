// Red fog from 10 to 50: a cube whose front face is 4 away keeps its colour, one whose front
// face is 30 away is halfway to red, one beyond 50 is red. One fog object serves every
// material it is given to, so changing it changes them all.
function px(canvas, x, y) {
    local d = canvas.getImageData(x, y, 1, 1).data;
    return d[2] + "," + d[1] + "," + d[0] + "," + d[3];
}
local canvas = Graphics.Canvas(64, 64);
local camera = Graphics.Camera();
camera.setAspect(1.0);
local fog = Graphics.Effect3D.Fog([255, 0, 0], 10, 50);
println("fog " + fog.getColor().len() + " " + fog.getNear() + " " + fog.getFar());
foreach (depth in [5, 31, 101]) {
    local world = Graphics.World();
    local cube = world.createActor("cube.mqo");
    cube.setPosition(0, 0, depth);
    println("set " + cube.setEffect(0, fog));
    canvas.begin();
    canvas.clear([255, 0, 0, 255]);
    canvas.drawWorld(world, camera);
    canvas.end();
    println(depth + " " + px(canvas, 32, 32));
}
// The same fog object, now green and nearer: the far cube turns green.
local world = Graphics.World();
local cube = world.createActor("cube.mqo");
cube.setPosition(0, 0, 101);
cube.setEffect(0, fog);
fog.setColor([0, 255, 0]);
fog.setFar(40);
canvas.begin();
canvas.drawWorld(world, camera);
canvas.end();
println("changed " + px(canvas, 32, 32));
// Back to the default effect: no fog at all.
cube.setEffect(0, null);
canvas.begin();
canvas.drawWorld(world, camera);
canvas.end();
println("plain " + px(canvas, 32, 32));
exit(0);
