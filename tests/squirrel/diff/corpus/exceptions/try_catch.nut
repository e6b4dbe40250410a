// throw of every type, nested try, rethrow, errors from natives and from the machine, finally-
// like cleanup, exceptions crossing function calls, generators and threads.
foreach (v in [1, "s", 1.5, null, [1, 2], { k = 1 }]) {
  try { throw v; } catch (e) print("caught " + typeof e + "\n");
}
function thrower(n) { if (n == 0) throw "bottom"; return thrower(n - 1); }
try { thrower(10) } catch (e) print("deep " + e + "\n");
try {
  try { throw "inner" } catch (e) { print("inner " + e + "\n"); throw e + "+outer"; }
} catch (e) print("outer " + e + "\n");
local errors = [
  @() null.x, @() 1 + {}, @() [].x, @() "abc"[10], @() (1)(), @() ({}).foo(),
  @() [1, 2][5] = 1, @() { a = 1 }.b, @() "s" - 1, @() -{}, @() ~1.5, @() 1 << "a",
  @() ::undefined_global, @() null(), @() [] + 1, @() ("x").nope, @() resume 5,
];
foreach (i, f in errors) { try { f(); print(i + " no error\n"); } catch (e) print(i + " " + e + "\n"); }
local t = 0;
for (local i = 0; i < 5; i++) { try { if (i % 2) throw i; t += 10; } catch (e) t += e; }
print("t " + t + "\n");
