// known: negative-size
// Negative sizes are catchable errors, not allocation failures.
local cases = [@() array(-1), @() array(-5, 0), @() [].resize(-1), @() blob(4).resize(-5), @() blob(-1)];
foreach (i, f in cases) { try { f(); print(i + " no error\n"); } catch (e) print(i + " caught\n"); }
print(array(0).len() + " " + blob(0).len() + "\n");
