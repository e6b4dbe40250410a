// Argument conventions and failures of Camera, Actor, World and Effect3D.Fog.
function show(v) {
    if (typeof v != "array") return "" + v;
    local s = "[";
    foreach (i, e in v) s += (i ? ", " : "") + e;
    return s + "]";
}
function attempt(f) {
    try { return show(f()); } catch (e) { return "error: " + e; }
}
local camera = Graphics.Camera();
println("camera " + show(camera.getPosition()) + " " + show(camera.getLook()) + " " + show(camera.getUp()) + " " +
        camera.getFov() + " " + camera.getNear() + " " + camera.getFar() + " " + camera.getAspect());
println("aspect " + camera.setAspect(640, 480) + " " + camera.getAspect());
println("short " + camera.setPosition([1, 2]) + " " + show(camera.getPosition()));
println("numbers " + camera.setLook(1, 2.5, 3) + " " + show(camera.getLook()));
println("strings " + attempt(@() camera.setPosition("a", "b", "c")));
println("two " + attempt(@() camera.setPosition(1, 2)));

local world = Graphics.World();
println("missing " + world.createActor("missing.mqo"));
println("empty " + world.createActor("empty.mqo"));
println("no material " + world.createActor("no_material.mqo"));
println("no path " + attempt(@() world.createActor()));
println("number " + attempt(@() world.createActor(1)));
local actor = world.createActor("cube.mqo");
println("actor " + (actor instanceof Graphics.Actor) + " " + actor.isVisible() + " " + actor.isClipping() + " " +
        actor.getPriority() + " " + show(actor.getScale()));
println("short " + actor.setPosition([1, 2]) + " " + show(actor.getPosition()));
println("rotation " + actor.setRotation(0, PI, 0) + " " + show(actor.getRotation()));
println("diffuse " + show(actor.getDiffuse(0)) + " " + actor.setDiffuse(0, [128]) + " " + show(actor.getDiffuse(0)));
println("bad " + actor.setDiffuse(1, [1, 2, 3]) + " " + actor.setDiffuse(0, [1, 2]) + " " + actor.setDiffuse(-1, [1]) +
        " " + show(actor.getDiffuse(9)));
println("ambient " + show(actor.getAmbient(0)) + " emissive " + show(actor.getEmissive(0)) + " specular " +
        show(actor.getSpecular(0)));
println("power " + actor.getPower(0) + " " + actor.setPower(0, 2) + " " + actor.getPower(0) + " " + actor.setPower(1, 2));
println("texture " + actor.setTexture(0, 0, null) + " " + actor.setTexture(0, 4, null) + " " +
        actor.setTexture(1, 0, null) + " " + actor.setTexture(0, 1, Graphics.Canvas(4, 4)) + " " +
        actor.setTexture(0, 1, 5));
println("effect " + actor.setEffect(0, null) + " " + actor.setEffect(0, Graphics.Effect3D.Fog([0], 1, 2)) + " " +
        actor.setEffect(2, null) + " " + actor.setEffect(0, 5));

local own = Graphics.Actor();
println("own " + own.setPosition(1, 2, 3) + " " + show(own.getPosition()) + " " + own.isVisible() + " " +
        show(own.getDiffuse(0)) + " " + own.setDiffuse(0, [1]) + " " + own.getPower(0));
own.release();
println("own released " + own.isReleased());

local canvas = Graphics.Canvas(8, 8);
println("not drawing " + canvas.drawWorld(world, camera));
canvas.begin();
println("drawing " + canvas.drawWorld(world, camera) + " " + canvas.drawWorld(camera, world));
println("count " + attempt(@() canvas.drawWorld(world)));
canvas.end();

println("fog " + show(Graphics.Effect3D.Fog([255, 0, 0], 10, 50).getColor()));
println("fog alpha " + show(Graphics.Effect3D.Fog([7], 10.5, 50).getColor()));
println("fog short " + attempt(@() Graphics.Effect3D.Fog([0, 0], 10, 50)));
println("fog two " + attempt(@() Graphics.Effect3D.Fog([255, 0, 0], 10)));
println("fog string " + attempt(@() Graphics.Effect3D.Fog("red", 10, 50)));
local fog = Graphics.Effect3D.Fog([1, 2, 3, 4], 1, 2);
fog.setColor([9, 9]);
println("fog kept " + show(fog.getColor()));
exit(0);
