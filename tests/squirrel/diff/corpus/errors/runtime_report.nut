// exit: 255
// An uncaught error: the report lists the call stack and the locals of each frame.
function inner(a, b) {
  local sum = a + b;
  local text = "some text";
  local f = 1.5, n = null, arr = [1], tab = {}, cls = null, yes = true;
  return sum + {};
}
function outer(x) { local y = x * 2; return inner(x, y); }
print("before\n");
outer(21);
print("never\n");
