// Moves a ball for two seconds of frames at 60 frames per second and counts the wall hits.
// Shows Collision shapes and intersects, Util.fwait pacing and Math.Random.
local random = Math.Random(7);
local ball = Collision.Circle(160, 120, 8);
local walls = [
    { shape = Collision.Rectangle(0, 0, 319, 3), flip = "y" },
    { shape = Collision.Rectangle(0, 236, 319, 239), flip = "y" },
    { shape = Collision.Rectangle(0, 0, 3, 239), flip = "x" },
    { shape = Collision.Rectangle(316, 0, 319, 239), flip = "x" },
];
local vx = random.nextInt(3, 6), vy = random.nextInt(3, 6);
local hits = 0;

for (local frame = 0; frame < 120; ++frame) {
    ball.x += vx;
    ball.y += vy;
    foreach (wall in walls) {
        if (Collision.intersects(ball, wall.shape)) {
            if (wall.flip == "x") { vx = -vx; ball.x += 2 * vx; }
            else { vy = -vy; ball.y += 2 * vy; }
            ++hits;
        }
    }
    Util.fwait(60);              // gives the frame back and keeps 60 frames per second
}
printf("%d wall hits, ball at (%d, %d)\n", hits, ball.x, ball.y);
exit(0);
