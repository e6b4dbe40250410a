// Threads: newthread, call, suspend values in and out, wakeup, wakeupthrow, getstatus,
// getstackinfos, nested threads, thread default delegate.
function worker(a, b) {
  print("started " + a + " " + b + "\n");
  local got = ::suspend("first");
  print("woke with " + got + "\n");
  got = ::suspend("second");
  print("woke again with " + got + "\n");
  return "finished";
}
local t = ::newthread(worker);
print(t.getstatus() + "\n");
print(t.call(1, 2) + " " + t.getstatus() + "\n");
print(t.wakeup("x") + "\n");
print(t.wakeup("y") + " " + t.getstatus() + "\n");
local thrower = ::newthread(function() { try { ::suspend(1) } catch (e) { print("caught in thread " + e + "\n"); return "recovered"; } });
thrower.call();
print(thrower.wakeupthrow("boom") + "\n");
local uncaught = ::newthread(function() { ::suspend(0); return 1; });
uncaught.call();
try { uncaught.wakeupthrow("unhandled", false) } catch (e) print("error: " + e + "\n");
print(uncaught.getstatus() + "\n");
local outer = ::newthread(function() {
  local inner = ::newthread(function() { ::suspend("inner"); return "inner done"; });
  local v = inner.call();
  ::suspend(v);
  return inner.wakeup();
});
print(outer.call() + " " + outer.wakeup() + "\n");
print(typeof t + "\n");
try { t.wakeup() } catch (e) print("error: " + e + "\n");
try { ::suspend() } catch (e) print("error: " + e + "\n");
