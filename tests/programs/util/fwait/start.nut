// Util.fwait gives every frame back to the host and resumes after it; a new rate replaces
// the shared limiter's one.
local frames = 0;
for (local i = 0; i < 20; ++i) {
	Util.fwait(240);
	++frames;
}
print("frames=" + frames + " fps=" + Util.g_quorvantis_fps.getFps() + "\n");
Util.fwait(30);
print("fps=" + Util.g_quorvantis_fps.getFps() + "\n");
exit(0);
