// A falling ball against a floor and a wall, one step per frame; prints the frame of each hit.
local ball = Collision.Circle(10, 0, 4);
local floor = Collision.Rectangle(0, 40, 64, 48);
local wall = Collision.Line(20, 0, 20, 64);
local hitFloor = null;
for (local frame = 0; frame < 60 && hitFloor == null; ++frame) {
    ball.y = frame;
    if (Collision.intersects(ball, floor)) hitFloor = frame;
    halt();
}
println("floor at frame " + hitFloor);
println("wall " + Collision.intersects(ball, wall));
ball.x = 17;
println("wall after move " + Collision.intersects(wall, ball));
println("point " + Collision.intersects(Collision.Point(12, 44), floor));
try {
    Collision.intersects(ball, {});
} catch (e) {
    println("not a shape: error");
}
exit(0);
