// Generator and thread default delegates: getstatus in each state, getstackinfos, weakref.
function g() { yield 1; }
local gen = g();
print(gen.getstatus()); resume gen; print(" " + gen.getstatus()); resume gen; print(" " + gen.getstatus() + "\n");
print(typeof gen.weakref() + "\n");
local th = newthread(function(x) {
  local info = getstackinfos(1);
  print(info.func + " " + info.line + " " + info.locals.x + "\n");
  suspend(x * 2);
});
print(th.getstatus() + " " + th.call(21) + " " + th.getstatus() + "\n");
local si = th.getstackinfos(0);
print(typeof si + " " + si.func + "\n");
th.wakeup();
print(th.getstatus() + "\n");
