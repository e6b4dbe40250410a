// idle60: clear and present only, paced to 60 fps by Util.fwait as a game would be. Runs
// IDLE_FRAMES frames (default 600, 10 s) and reports the frame rate and the process CPU (all
// threads) over frames 60 to the end, as the peer does.
local env = getenv("IDLE_FRAMES");
local frames = env == null ? 600 : env.tointeger();
local screen = Graphics.getScreenCanvas();
local timer = Util.Timer();
local t0 = 0, c0 = 0.0;
for (local frame = 1; ; ++frame) {
	screen.begin();
	screen.clear([255, 0, 0, 0]);
	screen.end();
	if (frame == 60) {
		t0 = timer.get();
		c0 = clock();
	}
	if (frame == frames) {
		local secs = (timer.get() - t0) / 1000.0;
		local cpu = clock() - c0;
		print(format("RESULT bench=idle60 frames=%d secs=%.3f fps=%.2f cpu_s=%.2f cpu_pct=%.2f\n",
			frames - 60, secs, (frames - 60) / secs, cpu, 100 * cpu / secs));
		exit(0);
	}
	Util.fwait(60);
}
