// Util.Timer's stop, start, set and reset rules, and Util.Fps with a rate of 0.
local timer = Util.Timer();
timer.stop();
local stopped = timer.get();
sleep(5);
print("stopped=" + timer.isStopped() + "," + (timer.get() == stopped) + "\n");
timer.set(5000);
timer.stop();
print("set=" + timer.get() + "\n");
timer.start();
print("started=" + timer.isStopped() + "," + (timer.get() >= 5000) + "\n");
timer.stop();
timer.reset();
print("reset=" + timer.get() + "," + timer.isStopped() + "\n");

print("fps0=" + Util.Fps(0).wait() + "\n");
print("fps60=" + Util.Fps(60.0).getFps() + "\n");
try { Util.Fps(); } catch (e) { print("caught=" + e + "\n"); }
exit(0);
