// sort with a compare function: where it leaves elements that compare equal, for arrays of
// every small size and a long one, with integer and float results, both directions, and a
// compare function that calls other functions and catches errors of its own.
local seed = 17;
function rnd(n) { seed = (seed * 1103515245 + 12345) % 2147483648; return seed % n; }
function tags(a) { local s = ""; foreach (x in a) s += x.tag + ","; return s; }
function byKey(x, y) { return x.k <=> y.k; }
function wrapped(x, y) {
  try { if (x.k == 2 && y.k == 2) throw "equal twos"; } catch (e) { return 0; }
  return byKey(x, y);
}
local cmps = [
  byKey,
  @(x, y) y.k <=> x.k,
  @(x, y) (x.k - y.k) * 1.5,
  wrapped,
  function(x, y) { return x.k == y.k ? 0 : (x.k < y.k ? -3 : 3); },
];
foreach (n in [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 13, 16, 17, 31, 32, 33, 64, 65, 500]) {
  foreach (ci, cmp in cmps) {
    local a = [];
    for (local i = 0; i < n; i++) a.append({ k = rnd(n / 3 + 1), tag = i });
    a.sort(cmp);
    print(n + "/" + ci + ": " + tags(a) + "\n");
  }
}
local words = ["pear", "fig", "kiwi", "plum", "apple", "lime", "date", "yam", "melon", "sloe"];
words.sort(@(x, y) x.len() <=> y.len());
foreach (w in words) print(w + " ");
print("\n");
