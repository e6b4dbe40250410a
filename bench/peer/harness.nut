// The measuring loop shared by the peer workloads (copied beside each program when it runs):
// WARM frames of warm-up, then FRAMES timed frames; the last warm-up frame and the last timed
// frame read a pixel of the screen canvas back, so all queued rasteriser work lies inside the
// timed window. Prints one RESULT line with the keys of the peer's harness and ends.
//   fps, items_per_s, draw_ms = mean time inside the drawing function (script calls, argument
//   reading, batching), cpu_pct = process CPU (all threads) / wall in the timed window.
// The draw call counts and the renderer name are not visible to scripts: they print as -1 and na.

function envInteger(name, fallback)
{
	local value = getenv(name);
	return value == null ? fallback : value.tointeger();
}

// Random base positions inside 640 x 480 with a fixed seed.
function positions(n)
{
	srand(42);
	local bx = array(n), by = array(n);
	for (local i = 0; i < n; ++i) {
		bx[i] = rand() % 608;
		by[i] = rand() % 448;
	}
	return [bx, by];
}

// drawFrame(screen, frame) draws one frame's items; frame counts from 1.
function runBenchmark(name, items, scale, drawFrame)
{
	local warm = envInteger("LOVEBENCH_WARM", 30);
	local frames = envInteger("LOVEBENCH_FRAMES", 300);
	local screen = Graphics.getScreenCanvas();
	local timer = Util.Timer();
	local t0 = 0, c0 = 0.0, drawMs = 0;
	for (local frame = 1; ; ++frame) {
		screen.begin();
		screen.clear([255, 0, 0, 0]);
		local d0 = timer.get();
		drawFrame(screen, frame);
		drawMs += timer.get() - d0;
		screen.end();
		if (frame == warm || frame == warm + frames)
			screen.getImageData(0, 0, 1, 1);
		if (frame == warm) {
			t0 = timer.get();
			c0 = clock();
			drawMs = 0;
		}
		if (frame == warm + frames) {
			local secs = (timer.get() - t0) / 1000.0;
			local cpu = clock() - c0;
			print(format("RESULT bench=%s n=%d scale=%s frames=%d secs=%.4f fps=%.2f items_per_s=%.0f " +
				"drawcalls=-1 drawcallsbatched=-1 draw_ms=%.3f cpu_pct=%.0f renderer=na\n",
				name, items, scale.tostring(), frames, secs, frames / secs, items * frames / secs,
				drawMs.tofloat() / frames, 100 * cpu / secs));
			exit(0);
		}
		halt();
	}
}
