// The counters' wrap and clamp rules and their messages.
local loop = Util.LoopCounter(0, 3, 2);
local first = loop.get();
loop.inc(3);
print("loop=" + first + "," + loop.get());
loop.dec(2);
print("," + loop.get() + "\n");

local stop = Util.StopCounter(0, 3);
stop.inc(10);
print("stop=" + stop.get());
stop.dec(10);
print("," + stop.get() + "\n");

local reverse = Util.ReverseCounter(Util.LoopCounter(0, 3, 0));
reverse.inc();
local copy = clone reverse;
copy.inc();
print("reverse=" + reverse.get() + "," + copy.get() + "\n");

local counter = Util.Counter(5);
counter.inc();
counter.dec(3);
print("counter=" + counter.get() + "\n");

foreach (make in [
	@() Util.LoopCounter(3, 1),
	@() Util.LoopCounter(0, 3, 4),
	@() Util.StopCounter(0, 3).set(-1),
]) {
	try { make(); } catch (e) { print("caught=" + e + "\n"); }
}
exit(0);
