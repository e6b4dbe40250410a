// exit: 255
// The error report (and getstackinfos) lists a function's free variables before its locals, in
// the order the function captured them.
local a = "s", b = 2;
local h = function(x) {
  local y = 1;
  local names = [];
  foreach (k, v in getstackinfos(1).locals) names.append(k);
  names.sort();
  print(names.len() + " " + names[0] + " " + names[4] + "\n");
  return x + a + b;
};
h(1);
function outer() {
  local z = 5;
  local g = function() { local w = z; return @() w + z + (~ "q"); };
  return g()();
}
outer();
