// sprites_draw N [scale]: N draws of one 32 x 32 image per frame at scale S (1 = 32 px,
// 0.125 = 4 px, 0 = nothing rasterised), every sprite moving every frame.
include("harness.nut");

local n = cmdline.len() > 1 ? cmdline[1].tointeger() : 10000;
local scale = cmdline.len() > 2 ? cmdline[2].tofloat() : 1.0;
local size = (32 * scale).tointeger();
local sprite = Graphics.Image("sprite32.png");
local start = positions(n);
local bx = start[0], by = start[1];

runBenchmark("sprites_draw", n, scale, function(screen, frame) {
	local dx = frame % 608, dy = (frame * 2) % 448;
	if (scale == 1.0) {
		for (local i = 0; i < n; ++i)
			screen.drawImage(sprite, [(bx[i] + dx) % 608, (by[i] + dy) % 448]);
	} else {
		for (local i = 0; i < n; ++i) {
			local x = (bx[i] + dx) % 608, y = (by[i] + dy) % 448;
			screen.drawImage(sprite, [x, y, x + size, y + size]);
		}
	}
});
