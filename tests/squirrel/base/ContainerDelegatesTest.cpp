// Default delegates of tables and arrays. Array `find` compares class instances by identity, and
// callbacks that change the array they run for give an error or a defined result, never a read
// of released slots.
#include "ScriptRunner.h"

#include <gtest/gtest.h>

using namespace QvSqBaseTest;

namespace {

// rawin and rawget look only at the table's own slots, so x from the delegate is invisible to
// them. rawdelete returns the removed value, or null for a missing key. setdelegate returns the
// table itself. tostring uses a _tostring found in the delegate, and otherwise gives a text
// starting "(table :".
const ScriptCase k_tables[] = {
    {"tables.raw_access",
     R"nut(local d = { x = 1 };
local t = { y = 2 }.setdelegate(d);
p(t.x, t.rawin("x"), t.rawin("y"), t.rawget("y"), t.len(), t.getdelegate() == d);
try { t.rawget("x"); } catch (e) p(e);
t.rawset("z", 3);
p(t.z, t.rawdelete("z"), t.rawdelete("nope") == null, t.len());
p(t.setdelegate(null) == t, t.getdelegate() == null);
t.clear();
p(t.len(), typeof t.weakref());
)nut",
     R"out(1 false true 2 1 true
the index doesn't exist
3 3 true 1
true true
0 weakref
)out"},
    {"tables.tostring",
     R"nut(local q = { _tostring = @() "Q!" };
p({}.setdelegate(q).tostring(), {}.tostring().slice(0, 8));
)nut",
     R"out(Q! (table :
)out"},
};

// In the editing case the array is [1, 2, 3, 4] after append, push and pop. insert(0, 0) and
// insert(5, 9) then give [0, 1, 2, 3, 4, 9], since an index equal to the length is allowed;
// remove(1) returns 1, and extend with itself doubles 5 elements to 10. find matches class
// instances only by identity, although _cmp calls them equal, and arrays by identity too. It
// matches 2.0 with 2 but not with "2", and not false with 0.
const ScriptCase k_arrays[] = {
    {"arrays.editing",
     R"nut(local a = [1, 2, 3];
a.append(4); a.push(5);
p(a.len(), a.top(), a.pop(), a.len());
a.insert(0, 0); a.insert(5, 9);
p(a[0], a[5], a.remove(1), a.len());
a.extend(a);
p(a.len(), a[5]);
a.resize(2); p(a.len());
a.resize(4, "f"); p(a[3], a.len());
a.resize(5); p(a[4] == null);
a.reverse(); p(a[0] == null, a[4]);
p(a.slice(3).len(), a.slice(-1)[0], a.slice(1, 2).len());
a.clear(); p(a.len(), [1].tostring().slice(0, 8), typeof a.weakref());
)nut",
     R"out(5 5 5 4
0 9 1 5
10 0
2
f 4
true
true 0
2 0 1
0 (array : weakref
)out"},
    {"arrays.errors",
     R"nut(foreach (f in [@() [].pop(), @() [].top(), @() [1].insert(2, 0), @() [1].insert(-1, 0), @() [1].remove(1), @() [1].remove(-1),
               @() [1, 2, 3].slice(2, 1), @() [1, 2, 3].slice(0, 4), @() [1, 2, 3].slice(-4), @() [1].resize(-1), @() array(-1)]) {
  try { f(); p("no error"); } catch (e) p(e);
}
)nut",
     R"out(empty array
top() on a empty array
index out of range
index out of range
idx out of range
idx out of range
wrong indexes
slice out of range
slice out of range
cannot resize array with negative size
cannot create array with negative size
)out"},
    {"arrays.find",
     R"nut(class A { v = 0; constructor(x) { v = x; } function _cmp(o) { return v <=> o.v; } }
local a = A(1), b = A(1);
p([b, a].find(a), [b, a].find(b), [A(1)].find(a) == null, [1, 2.0, "2"].find(2), [1.0].find(1), ["a", "b"].find("b"));
p([[1]].find([1]) == null, [null, 0].find(0), [0, null].find(null), [false].find(0) == null, [].find(1) == null);
)nut",
     R"out(1 0 true 1 0 1
true 1 1 true true
)out"},
    {"arrays.sort",
     R"nut(foreach (c in [[3, 1, 2], [5, 4, 3, 2, 1, 0], [2.5, 1, 3, -1.5], ["b", "a", "c", "aa", ""], [], [1]]) {
  c.sort();
  local s = "";
  foreach (x in c) s += x + ",";
  p(s);
}
local recs = [];
for (local i = 0; i < 23; ++i) recs.append({ k = (i * 7) % 4, tag = i });
recs.sort(@(a, b) a.k <=> b.k);
local s = "";
foreach (x in recs) s += x.k + ":" + x.tag + " ";
p(s);
class P { v = 0; constructor(x) { v = x; } function _cmp(o) { return v <=> o.v; } }
local ps = [P(3), P(1), P(2)];
ps.sort();
p(ps[0].v, ps[1].v, ps[2].v);
local n = "nan.".tofloat();
foreach (c in [[3, n, 1, 2.5, n, 0], [1.5, 1, 2, 2.0, 1.0, n, -7]]) {
  c.sort();
  local s = "";
  foreach (x in c) s += x + ",";
  p(s);
}
local fl = [3, 1, 2];
fl.sort(@(a, b) (b - a) * 0.5);
p(fl[0], fl[1], fl[2]);
)nut",
     R"out(1,2,3,
0,1,2,3,4,5,
-1.5,1,2.5,3,
,a,aa,b,c,

1,
0:12 0:0 0:20 0:8 0:4 0:16 1:19 1:11 1:3 1:7 1:15 2:10 2:18 2:2 2:22 2:6 2:14 3:17 3:9 3:21 3:5 3:13 3:1 
1 2 3
nan,1,2.5,nan,0,3,
-7,1,1,1.5,nan,2,2,
3 2 1
)out"},
    {"arrays.sort_compare_function_order",
     // A compare function leaves equal elements where the plain sort (through _cmp) does, with
     // fewer calls; errors in it end the sort at any depth of the heap.
     R"nut(class R { k = 0; tag = 0; constructor(a, b) { k = a; tag = b; }
  function _cmp(o) { ::plainCalls++; return k <=> o.k; } }
::plainCalls <- 0;
local plain = [], custom = [], calls = 0;
for (local i = 0; i < 300; ++i) {
  plain.append(R((i * 37) % 11, i));
  custom.append(R((i * 37) % 11, i));
}
plain.sort();
custom.sort(function(x, y) { calls++; return x.k <=> y.k; });
local same = true;
foreach (i, x in plain) if (x.tag != custom[i].tag) same = false;
p(same, calls < ::plainCalls, custom[0].k, custom[299].k);
foreach (limit in [1, 50, 500, 2000]) {
  local n = 0, a = [];
  for (local i = 0; i < 100; ++i) a.append((i * 7) % 13);
  try { a.sort(function(x, y) { if (++n == limit) throw "at " + limit; return x <=> y; }); p("sorted"); }
  catch (e) p(e);
}
)nut",
     R"out(true true 0 10
at 1
at 50
at 500
sorted
)out"},
    {"arrays.sort_errors",
     R"nut(try { [3, "a", 2].sort(); } catch (e) p(e);
try { [1, 2].sort(@(a, b) "x"); } catch (e) p(e);
try { [1, 2].sort(@(a, b) null); } catch (e) p(e);
try { [2, 1].sort(function(a, b) { throw "bad"; }); } catch (e) p(e);
try { [1, 2].sort(@(a) 0); } catch (e) p(e);
)nut",
     R"out(comparison between 'a' and '2'
numeric value expected as return value of the compare function
numeric value expected as return value of the compare function
bad
wrong number of parameters
)out"},
    {"arrays.callbacks",
     R"nut(::a <- [1, 2, 3];
::t <- null;
p(a.map(@(v) v * 2)[2], a.filter(@(i, v) v > 1).len(), a.filter(@(i, v) i == 0)[0], a.reduce(@(x, y) x + y));
p([].reduce(@(x, y) x + y) == null, [5].reduce(@(x, y) x + y), [1, 2, 3].filter(@(i, v) v).len(), [0, 1].filter(@(i, v) v).len());
a.apply(@(v) v * 10);
p(a[0], a[2], a.map(function(v) { ::t = this; return v; }).len(), ::t == a);
try { a.map(@(x, y) x); } catch (e) p(e);
try { a.map(function(v) { throw "cb"; }); } catch (e) p(e);
)nut",
     R"out(6 2 1 6
true 5 3 1
10 30 3 true
wrong number of parameters
cb
)out"},
};

// A compare function that changes the array's length ends the sort with an error. A write that
// keeps the length is lost: a[0] = 99 still leaves 1 2 3. map, apply, reduce and filter visit at
// most the length they started with and stop once the array is shorter. So map after a clear
// returns one element, reduce over [1, 2, 3] cleared on its first call gives 3, and filter or map
// over a growing array sees only the first 3 or 1 elements. A compare function that calls each of
// two elements greater than the other is rejected as inconsistent.
const ScriptCase k_hostile[] = {
    {"arrays.hostile_callbacks",
     R"nut(::a <- [3, 1, 2, 5, 4];
try { ::a.sort(function(x, y) { ::a.clear(); collectgarbage(); return x <=> y; }); } catch (e) p(e);
p(::a.len());
::a = [3, 1, 2];
try { ::a.sort(function(x, y) { ::a.append(0); return x <=> y; }); } catch (e) p(e);
::a = [3, 1, 2];
::a.sort(function(x, y) { ::a[0] = 99; return x <=> y; });
p(::a[0], ::a[1], ::a[2]);
::a = [1, 2, 3];
local r = ::a.map(function(v) { ::a.clear(); return v * 10; });
p(r.len(), r[0], ::a.len());
::a = [1, 2, 3, 4];
::a.apply(function(v) { if (::a.len() > 2) ::a.pop(); return v * 10; });
p(::a.len(), ::a[0], ::a[1]);
::a = [1, 2, 3];
p(::a.reduce(function(x, y) { ::a.clear(); collectgarbage(); return x + y; }));
::a = [1, 2];
::a.clear();
collectgarbage();
p(::a.reduce(@(x, y) x + y) == null);
::a = [1, 2, 3];
r = ::a.filter(function(i, v) { ::a.append(v); return true; });
p(r.len(), ::a.len());
::a = [1];
::a.map(function(v) { ::a.append(v); return v; });
p(::a.len());
try { [1, 2, 3].sort(@(x, y) x == y ? -1 : 1); } catch (e) p(e);
)nut",
     R"out(the array was changed by the compare function
0
the array was changed by the compare function
1 2 3
1 10 0
2 10 20
3
true
3 6
2
inconsistent compare function
)out"},
    {"arrays.reentrant_callbacks",
     R"nut(::a <- [5, 3, 9, 1, 7, 2];
::depth <- 0;
::a.sort(function(x, y) { if (::depth++ < 3) ::a.sort(); return x <=> y; });
local s = "";
foreach (x in ::a) s += x + ",";
p(s);
try { ::a.map(function(v) { ::a.clear(); collectgarbage(); throw "thrown"; }); } catch (e) p(e, ::a.len());
::a = array(5, 1);
local r = ::a.filter(function(i, v) { ::a.resize(100, 2); return true; });
p(r.len(), ::a.len());
::a = [1, 2];
::a.extend(::a);
p(::a.len());
)nut",
     R"out(1,2,3,5,7,9,
thrown 0
5 100
4
)out"},
};

} // namespace

TEST(BaseContainers, TableDelegates)
{
    expectCases(k_tables);
}

// The sort cases pin an order for equal keys that is not their insertion order, and one for arrays
// holding NaN. A compare function may return a float, taken by its sign, but must return a number.
// With a compare function the sort leaves equal elements where the _cmp sort does, with fewer
// calls, and a throw on any call ends it; 100 elements never reach call 2000. filter passes index
// and value and keeps truthy results, reduce gives null on an empty array and the lone element of
// a one-element array, and map runs with the array as this.
TEST(BaseContainers, ArrayDelegates)
{
    expectCases(k_arrays);
}

// Also covers a sort started again inside its own compare function, which still ends sorted, and
// an error thrown after the callback cleared the array. It covers a filter that grows the array to
// 100 while keeping 5 results, and extend of an array with itself, which appends its original 2
// elements once.
TEST(BaseContainers, CallbacksThatChangeTheirArray)
{
    expectCases(k_hostile);
}
