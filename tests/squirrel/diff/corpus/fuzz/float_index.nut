// Found by the fuzzer: arrays and strings indexed by floats, including ones beyond the integer
// range, infinity and NaN (converting those to an index was undefined).
local inf = 1e300 * 1e300, nan = inf * 0;
local a = [10, 20, 30], s = "abc";
foreach (k in [1.5, 0.0, 2.9, -1.0, 3.4e38, -3.4e38, inf, -inf, nan]) {
  local r = "";
  try { r += a[k]; } catch (e) r += "error: " + e;
  try { r += " " + s[k]; } catch (e) r += " error: " + e;
  try { a[k] = 1; r += " set"; } catch (e) r += " set error: " + e;
  print(r + "\n");
}
