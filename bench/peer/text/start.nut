// text N: N short strings ("Player %04d: %d", about 18 characters) per frame in a 12 px sans
// font, moving. Also prints how long the first frame took (every glyph rasterised then) and
// the second (every glyph already in the atlas).
include("harness.nut");

local n = cmdline.len() > 1 ? cmdline[1].tointeger() : 2000;
local start = positions(n);
local bx = start[0], by = start[1];
local strs = array(n);
local chars = 0;
for (local i = 0; i < n; ++i) {
	strs[i] = format("Player %04d: %d", i + 1, ((i + 1) * 7919) % 100000);
	chars += strs[i].len();
}
print(format("INFO chars_per_frame=%d\n", chars));
// The peer's default font is Bitstream Vera Sans; DejaVu Sans is its extension.
local font = Graphics.Font("DejaVu Sans", 12);
local timer = Util.Timer();
local firstMs = 0;

runBenchmark("text", n, 1, function(screen, frame) {
	local t0 = frame <= 2 ? timer.get() : 0;
	local dx = frame % 560, dy = (frame * 2) % 464;
	for (local i = 0; i < n; ++i)
		screen.drawText(font, strs[i], [(bx[i] + dx) % 560, (by[i] + dy) % 464]);
	if (frame == 1)
		firstMs = timer.get() - t0;
	else if (frame == 2)
		print(format("INFO first_frame_draw_ms=%d second_frame_draw_ms=%d\n", firstMs, timer.get() - t0));
});
