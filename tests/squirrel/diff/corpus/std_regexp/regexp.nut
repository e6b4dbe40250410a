// regexp: match, search, capture, subexpcount, with classes, anchors, alternation, quantifiers,
// escapes and bad patterns (where the packaged engine errs, see corpus/known/regexp_*).
local cases = [
  ["abc", "xxabcxx"], ["^abc", "abcd"], ["^abc", "xabc"], ["abc$", "xxabc"], ["a.c", "a-c"],
  ["a*b", "aaab"], ["a+b", "b"], ["a?b", "ab"], ["a{2,3}", "aaaa"], ["a{2}", "a"], ["[abc]+", "xxcabz"],
  ["[^abc]+", "abcxyz"], ["[a-z]+[0-9]*", "Hello123"], ["\\d+", "abc 123 def"], ["\\w+", "  word! "],
  ["\\s+", "a \t b"], ["(ab)+", "ababab"], ["cat|dog", "hotdog"], ["(a|b)*c", "ababc"],
  ["\\.", "a.b"], ["(\\d+)-(\\d+)", "call 555-1234 now"],
  ["[\\d]+", "ab12"], ["\\D\\W\\S", "a!bc"], ["(a)(b)?", "ac"], ["\\x41", "zAz"]
];
foreach (c in cases) {
  local r = regexp(c[0]);
  local out = c[0] + " on '" + c[1] + "': match=" + r.match(c[1]);
  local s = r.search(c[1]);
  out += s ? " search=" + s.begin + "," + s.end : " search=null";
  local cap = r.capture(c[1]);
  if (cap) foreach (i, m in cap) out += " cap" + i + "=" + m.begin + "," + m.end;
  print(out + " subexp=" + r.subexpcount() + "\n");
}
local r = regexp("o");
print(r.search("foo boo", 3).begin + "\n");
local all = regexp("[0-9]+"), text = "a1 b22 c333", pos = 0, found = [];
while (true) { local m = all.search(text, pos); if (m == null) break; found.append(text.slice(m.begin, m.end)); pos = m.end; }
foreach (f in found) print(f + " "); print("\n");
foreach (bad in ["(", "[a-", "a{", "*", "\\", ")"]) {
  try { regexp(bad); print("'" + bad + "' compiled\n"); } catch (e) print("'" + bad + "' error: " + e + "\n");
}
