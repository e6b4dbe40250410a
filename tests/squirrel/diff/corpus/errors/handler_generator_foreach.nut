// A generator run by `foreach` belongs to the run of the loop: with no try there, its error
// is reported before the try behind the native call catches it.
function gen(n) { yield n; throw "gen " + n; }
function loopAll(n) { foreach (v in gen(n)) print("got " + v + "\n"); }
try { loopAll.call(this, 4); } catch (e) print("caught " + e + "\n");
print("end\n");
