// known: regexp-lazy
// A quantifier followed by ? matches as few as it can; the packaged engine reads "*?" as a
// failed match.
local cases = [["a.*?b", "axbxb"], ["a+?", "aaa"], ["<.*?>", "<a><b>"]];
foreach (c in cases) {
  local r = regexp(c[0]);
  local out = c[0] + " on '" + c[1] + "': match=" + r.match(c[1]);
  local s = r.search(c[1]);
  out += s ? " search=" + s.begin + "," + s.end : " search=null";
  local cap = r.capture(c[1]);
  if (cap) foreach (i, m in cap) out += " cap" + i + "=" + m.begin + "," + m.end;
  print(out + "\n");
}
