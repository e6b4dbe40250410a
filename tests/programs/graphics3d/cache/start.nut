// Models are cached by path: a file changed after its first use still gives the first model,
// until a model that does not fit beside it empties the cache.
function centre(canvas) {
    local d = canvas.getImageData(32, 32, 1, 1).data;
    return d[2] + "," + d[1] + "," + d[0];
}
function square(colour) {
    return "Metasequoia Document\r\nMaterial 1 {\r\n\"m\" col(" + colour + " 1.0) dif(1.0)\r\n}\r\n" +
           "Object \"o\" {\r\nvertex 4 {\r\n-1.0 1.0 0.0\r\n1.0 1.0 0.0\r\n1.0 -1.0 0.0\r\n-1.0 -1.0 0.0\r\n}\r\n" +
           "face 1 {\r\n4 V(0 1 2 3) M(0)\r\n}\r\n}\r\n";
}
local canvas = Graphics.Canvas(64, 64);
local camera = Graphics.Camera();
camera.setPosition(0, 0, -4);
camera.setAspect(1.0);
function show(path) {
    local world = Graphics.World();
    local actor = world.createActor(path);
    canvas.begin();
    canvas.clear([255, 0, 0, 0]);
    canvas.drawWorld(world, camera);
    canvas.end();
    return centre(canvas);
}
IO.writeTextFile("square.mqo", square("1.0 0.0 0.0"));
println("first " + show("square.mqo"));
IO.writeTextFile("square.mqo", square("0.0 0.0 1.0"));
println("cached " + show("square.mqo"));
// 4000 x 4000 texels at 4 bytes are the whole budget: everything else goes first.
println("huge " + (show("huge.mqo") != "0,0,0"));
println("reloaded " + show("square.mqo"));
exit(0);
