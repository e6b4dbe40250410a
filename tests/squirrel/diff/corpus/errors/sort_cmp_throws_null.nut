// A _cmp that throws null ends a plain sort with that null error; one that throws a value ends
// it with that value; the array is left as it was.
class A {
  v = 0;
  bad = null;
  constructor(x, b = null) { v = x; bad = b; }
  function _cmp(o) {
    if (v == 2 || o.v == 2) throw bad;
    return v <=> o.v;
  }
}
foreach (b in [null, "boom", 7]) {
  local a = [A(3, b), A(1, b), A(2, b)];
  try {
    a.sort();
    print("sorted\n");
  } catch (e) {
    print("caught " + e + "\n");
  }
  foreach (x in a) print(x.v + " ");
  print("\n");
}
