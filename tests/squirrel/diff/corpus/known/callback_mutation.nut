// known: callback-mutation
// A callback that empties or shrinks the array it is called for ends in an error or a defined
// result; the program goes on.
function survive(name, f) { try { f(); } catch (e) {} print(name + " survived\n"); }
survive("sort", function() { local a = [3, 1, 2, 5, 4]; a.sort(function(x, y) { a.clear(); return x <=> y; }); });
survive("sort-grow", function() { local a = [3, 1, 2]; a.sort(function(x, y) { a.append(0); return x <=> y; }); });
survive("reduce", function() { local a = [1, 2, 3, 4]; a.reduce(function(p, c) { a.clear(); collectgarbage(); return p + c; }); });
survive("map", function() { local a = [1, 2, 3]; a.map(function(v) { a.resize(0); return v; }); });
survive("apply", function() { local a = [1, 2, 3]; a.apply(function(v) { a.clear(); return v; }); });
survive("filter", function() { local a = [1, 2, 3]; a.filter(function(i, v) { a.clear(); return true; }); });
survive("find", function() { local a = [1, 2]; a.find(a); });
