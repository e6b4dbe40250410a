// known: regexp-word-boundary
// \b matches between a word character and a non-word one or the end of the text; the
// packaged engine finds no boundary after a word.
local cases = [["\\bend\\b", "the end."], ["\\bend\\b", "the end"], ["\\ba", "x a."]];
foreach (c in cases) {
  local r = regexp(c[0]);
  local out = c[0] + " on '" + c[1] + "': match=" + r.match(c[1]);
  local s = r.search(c[1]);
  out += s ? " search=" + s.begin + "," + s.end : " search=null";
  local cap = r.capture(c[1]);
  if (cap) foreach (i, m in cap) out += " cap" + i + "=" + m.begin + "," + m.end;
  print(out + "\n");
}
