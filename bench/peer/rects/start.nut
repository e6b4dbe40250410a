// rects N: N filled 32 x 32 rectangles per frame in one translucent colour, moving.
include("harness.nut");

local n = cmdline.len() > 1 ? cmdline[1].tointeger() : 10000;
local start = positions(n);
local bx = start[0], by = start[1];
local colour = [204, 255, 128, 51];
local fill = Graphics.Paint.FILL;

runBenchmark("rects", n, 1, function(screen, frame) {
	local dx = frame % 608, dy = (frame * 2) % 448;
	for (local i = 0; i < n; ++i) {
		local x = (bx[i] + dx) % 608, y = (by[i] + dy) % 448;
		screen.drawRectangle([x, y, x + 32, y + 32], fill, colour);
	}
});
