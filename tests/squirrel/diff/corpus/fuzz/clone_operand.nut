// Found by the differential pass: what clone applies to in a longer expression, and cloning
// values that cannot be cloned.
local t = { a = [1, 2], function m(x) { return x; } };
local cases = [@() clone t.a, @() (clone t).a, @() clone t.m(5), @() clone 5, @() clone "s",
  @() clone null, @() clone 1.5, @() clone true, @() clone [1, [2]], @() (clone [1, 2]).len()];
foreach (i, f in cases) {
  try { local r = f(); print(i + " " + typeof r + "\n"); } catch (e) print(i + " error: " + e + "\n");
}
local c = clone t; c.a.append(3); print(t.a.len() + "\n");
