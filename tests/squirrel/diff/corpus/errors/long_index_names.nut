// A string named in "the index '...' does not exist" and "comparison between" is cut to its
// first 50 characters.
local s = "abcdefghij"; s = s + s + s + s + s + s + s;
local t = {};
class A {}
local cases = [@() t[s], @() t[s] = 1, @() delete t[s], @() s < t, @() [][s], @() A()[s],
  @() t[s.slice(0, 50)], @() t[s.slice(0, 49)]];
foreach (f in cases) {
  try { f(); } catch (e) print(e + "\n");
}
