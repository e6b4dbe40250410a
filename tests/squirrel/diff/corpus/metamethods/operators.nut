// Metamethods on classes and delegated tables: arithmetic, unary minus, _cmp for ordering,
// _get/_set/_newslot/_delslot, _call, _typeof, _tostring, _cloned, _nexti, _inherited, _newmember.
class Vec {
  x = 0; y = 0;
  constructor(a, b) { x = a; y = b; }
  function _add(o) { return Vec(x + o.x, y + o.y); }
  function _sub(o) { return Vec(x - o.x, y - o.y); }
  function _mul(k) { return Vec(x * k, y * k); }
  function _div(k) { return Vec(x / k, y / k); }
  function _modulo(k) { return Vec(x % k, y % k); }
  function _unm() { return Vec(-x, -y); }
  function _tostring() { return "(" + x + "," + y + ")"; }
  function _typeof() { return "vec"; }
  function _cmp(o) { return (x * x + y * y) <=> (o.x * o.x + o.y * o.y); }
  function _call(env, k) { return x * k; }
  function _cloned(orig) { x = orig.x + 1000; }
}
local a = Vec(1, 2), b = Vec(3, 4);
print((a + b) + " " + (b - a) + " " + (a * 3) + " " + (b / 2) + " " + (b % 2) + " " + (-a) + "\n");
print(typeof a + " " + a.tostring() + " " + a(10) + " " + (clone a) + "\n");
print((a < b) + " " + (a > b) + " " + (a <= b) + " " + (b >= a) + " " + (a <=> b) + "\n");
local list = [Vec(3, 0), Vec(1, 0), Vec(2, 0)]; list.sort();
foreach (v in list) print(v + " "); print("\n");
local log = [];
local proxy = {}.setdelegate({
  _get = function(k) { log.append("get " + k); return k + "!"; },
  _set = function(k, v) { log.append("set " + k); },
  _newslot = function(k, v) { log.append("newslot " + k); rawset(k, v); },
  _delslot = function(k) { log.append("delslot " + k); },
});
print(proxy.hello + "\n");
proxy.missing = 1; proxy.fresh <- 2; delete proxy.whatever;
print(proxy.fresh + "\n");
foreach (l in log) print(l + "\n");
class Range {
  n = 0; constructor(k) { n = k; }
  function _nexti(prev) { if (prev == null) return 0; return prev + 1 < n ? prev + 1 : null; }
  function _get(i) { if (typeof i == "integer") return i * i; throw null; }
}
foreach (i, v in Range(4)) print(i + "->" + v + " "); print("\n");
class Base { static made = []; function _inherited(attr) { made.append("inherited"); }
  function _newmember(idx, val, attr, isstatic) { made.append("newmember " + idx); rawset(idx, val); } }
class Child extends Base { k = 1; }
foreach (m in Base.made) print(m + "\n");
