// Element and member access on locals and on `this`: plain values, then every case that leaves
// the short path (delegates, metamethods, missing slots, wrong types), with their messages.
function tryIt(f) { try { return f(); } catch (e) { return "error: " + e; } }

// local[local] = local[local] op operand, on tables and arrays
local t = { a = 1, b = 2.5, c = "s" }, arr = [1, 2.5, "s", null], k = "a", i = 0;
t[k] = t[k] + 1; k = "b"; t[k] = t[k] * 2; k = "c"; t[k] = t[k] + 1;
arr[i] = arr[i] + i; i = 1; arr[i] = arr[i] - 1; i = 2; arr[i] = arr[i] + 3;
print(t.a + " " + t.b + " " + t.c + " | " + arr[0] + " " + arr[1] + " " + arr[2] + "\n");
local n = 5;
t[k] = n; arr[i] = n * 2; print(t[k] + " " + arr[i] + "\n");
for (local j = 0; j < 3; j++) { arr[j] = arr[j] + j; t[j] <- j; t[j] = t[j] + 10; }
print(arr[0] + " " + arr[1] + " " + arr[2] + " " + t[0] + " " + t[1] + " " + t[2] + "\n");
print(tryIt(function() { local a = [1], x = 3; a[x] = a[x] + 1; return a; }) + "\n");
print(tryIt(function() { local a = [1], x = 0; a[x] = a[x] + {}; return a; }) + "\n");
print(tryIt(function() { local a = {}, x = "q"; a[x] = a[x] + 1; return a; }) + "\n");
print(tryIt(function() { local a = [1], x = "q"; a[x] = a[x] + 1; return a; }) + "\n");
print(tryIt(function() { local a = null, x = 0; a[x] = a[x] + 1; return a; }) + "\n");
print(tryIt(function() { local a = [5], x = 0, y = null; a[x] = a[x] + y; return a; }) + "\n");

// a delegate that supplies missing slots and records stores
local log = [];
local d = { _get = function(key) { log.append("get " + key); return 100; },
            _set = function(key, v) { log.append("set " + key + "=" + v); } };
local td = {}.setdelegate(d), kk = "m";
td[kk] = td[kk] + 1; kk = "z"; td.z <- 1; td[kk] = td[kk] + 1;
print(td.z + " " + log.len() + ": " + log[0] + ", " + log[1] + "\n");

// an instance: fields, methods, _get/_set and arithmetic metamethods
class V {
  x = 0; y = 1;
  constructor(a) { x = a; }
  function _add(o) { return V(x + (typeof o == "instance" ? o.x : o)); }
  function _tostring() { return "V(" + x + ")"; }
}
class P {
  x = 1; y = 2; vx = 3; s = "a"; o = null; steps = 0;
  function step() {
    x += vx; y -= 1; s += x; x *= 2; y += 2; steps += 1;
    local l = 4; x += l; o = V(1); o += 5; vx += 0.5;
    return x + " " + y + " " + s + " " + o + " " + vx + " " + steps;
  }
  function missing() { x += nothing; }
}
local p = P();
print(p.step() + " | " + p.step() + "\n");
print(tryIt(function() { return p.missing(); }) + "\n");
print(tryIt(function() { p.x = null; p.x += 1; }) + "\n");
p.x = 1; p.vx = null; print(tryIt(function() { return p.step(); }) + "\n");
local v = V(2), w = V(3), q = 0;
q += 1; v += w; v += 4; local s = "x"; s += q; s += v;
print(v + " " + s + "\n");
class G { x = 1; function _get(key) { if (key == "ww") return 7; throw null; } function f() { x += ww; return x; } }
print(G().f() + " " + tryIt(function() { return G().nope; }) + "\n");

// methods on a table `this`, with the root table behind it
::rootNum <- 10;
local obj = { cnt = 1, inc = 2, function bump() { cnt += inc; cnt -= 1; cnt += 3; rootNum += cnt; return cnt; } };
print(obj.bump() + " " + obj.bump() + " " + ::rootNum + "\n");

// array literals of every size, nested, and one beyond any reserve
local big = [0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30];
local lits = [[], [1], [1, 2], [1, [2, 3], "x", null, t], big];
foreach (l in lits) print(l.len() + " ");
big.append(31); big.push(32); print(big.len() + " " + big[32] + "\n");

// foreach over arrays with the key and value reassigned inside the loop
local sum = 0, keys = "";
foreach (key, val in [4, 5.5, 6]) { sum += val; key = "k" + key; keys += key; val = null; }
foreach (val in [1, 2, 3]) { val += 1; sum += val; }
print(sum + " " + keys + "\n");

// stores of plain values: locals, integers and literals into tables, arrays and instances
local st = {}, sa = [0, 0, 0], sp = P(), sv = "val", sk = "key", sn = null;
st[sk] <- sv; st.lit <- "L"; st[sk] = 3; st.lit = 2.5; st[1] <- sk;
sa[1] = sv; sa[2] = 9; sa[0] = "z"; sp.x = sv; sp.y = 4; sp.s = "q";
print(st[sk] + " " + st.lit + " " + st[1] + " " + sa[0] + sa[1] + sa[2] + " " + sp.x + sp.y + sp.s + "\n");
print(tryIt(function() { st[sn] <- 1; }) + " " + tryIt(function() { sa[sk] = 1; }) + " " +
      tryIt(function() { sa[3] = 1; }) + " " + tryIt(function() { sp.nope = 1; }) + " " +
      tryIt(function() { sp.step = 1; }) + " " + tryIt(function() { sn.x = 1; }) + "\n");
local sd = {}.setdelegate({ _newslot = function(key, v) { log.append("newslot " + key); rawset(key, v * 2); } });
sd[sk] <- 21; sd.other <- 1; print(sd[sk] + " " + sd.other + " " + log.top() + "\n");
local fixed = {}.setdelegate({ _set = function(key, v) { log.append("set " + key); } });
fixed[sk] = 5; fixed.other = sv; print(log.top() + " " + (sk in fixed) + "\n");

// counting loops whose counter stops being an integer
local steps = "";
for (local c = 0.5; c < 3; c++) steps += c + ",";
for (local c = 0; c < 3; c++) { steps += c; if (c == 1) c = 1.5; }
for (local c = "a"; c.len() < 3; c += "a") steps += c;
print(steps + "\n");
print(tryIt(function() { for (local c = 0; c < 2; c++) c = "s"; }) + "\n");

// x[y] = x[y] op z and x[y] op= z in place, and every way out of the short path
local ca = [1, 2.5, "s", null, V(1)], ct = { a = 1, b = 0.5 }, ci = P(), cz = 2, cf = 0.25;
for (local j = 0; j < 2; j++) { ca[j] = ca[j] + cz; ca[j] += 1; ca[j] = ca[j] * 2; ca[j] -= cz; }
i = 2; ca[i] = ca[i] + cz; ca[i] += 1;
k = "a"; ct[k] = ct[k] - cz; ct[k] -= 3; k = "b"; ct[k] = ct[k] + cf; ct[k] *= cz; ct[k] %= 2;
k = "x"; ci.x = 3; ci[k] = ci[k] + cz; ci[k] += 1; k = "s"; ci[k] = ci[k] + cz; ci[k] += 1;
i = 4; ca[i] = ca[i] + cz; ca[i] += 1;
print(ca[0] + " " + ca[1] + " " + ca[2] + " " + ca[4] + " " + ct.a + " " + ct.b + " " + ci.x + " " + ci.s + "\n");
print(tryIt(function() { i = 3; ca[i] = ca[i] + cz; }) + " " + tryIt(function() { i = 9; ca[i] += 1; }) + " " +
      tryIt(function() { k = "q"; ct[k] = ct[k] + 1; }) + " " + tryIt(function() { k = "q"; ct[k] -= 1; }) + " " +
      tryIt(function() { k = "step"; ci[k] = ci[k] + 1; }) + " " + tryIt(function() { i = 0; cz = {}; ca[i] += cz; }) + "\n");
k = "m"; td[k] = td[k] + 1; td[k] += 2; print(log.top() + " " + log.len() + "\n");

// elements of captured containers indexed by a local
local oa = [3, 4.5, "s"], ot = { a = 1 }.setdelegate({ _get = function(key) { return "dg " + key; } });
local reader = function(n) {
  local out = "";
  for (local j = 0; j < n; j++) out += oa[j] + ",";
  local key = "a"; out += ot[key]; key = "b"; out += ot[key];
  return out + " " + [(oa[0] + n) % 5, oa[1] * 2, oa[2] + oa[0]].len();
};
print(reader(3) + " " + tryIt(@() reader(4)) + "\n");

// x op= (arithmetic on locals and constants), whatever x holds
local acc = 0, facc = 0.5, sacc = "", two = 2;
for (local j = 0; j < 6; j++) {
  acc += j * 3 % 7; facc -= j * 0.25; sacc += j % 4; acc *= j + 1; facc /= two + 0.5;
  if (j == 5) acc = "s" + acc;
}
print(acc + " " + facc + " " + sacc + "\n");
print(tryIt(function() { local u = {}; u += 1 * 2; }) + " " + tryIt(function() { local u = "x"; u -= two * 2; }) + "\n");
