// exit: 255
// A callback run by a native function that throws null: the null comes through to the catch
// (and to the report); a sort compare function that throws anything but a string fails the sort
// with "compare func failed".
function thrower(...) { throw null; }
local cases = [
  @() [3, 1, 2].map(thrower),
  @() [3, 1, 2].apply(thrower),
  @() [3, 1, 2].filter(thrower),
  @() [3, 1, 2].reduce(thrower),
  @() thrower.pcall(null),
  @() thrower.acall([null]),
  @() newthread(thrower).call(),
  @() compilestring("throw null")(),
];
function run(cases) {
  for (local i = 0; i < cases.len(); ++i) {
    try { cases[i](); print(i + " no error\n"); } catch (e) print(i + " caught " + typeof e + "\n");
  }
  foreach (x in [null, 5, "text", {}]) {
    ::thrown <- x;
    try { [3, 1, 2].sort(function(a, b) { throw ::thrown; }); } catch (e) print("sort: " + e + "\n");
  }
}
run(cases);
[3, 1, 2].map(thrower);
