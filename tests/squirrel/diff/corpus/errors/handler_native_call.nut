// An error in a function run by a native call and caught by an outer try: `call` and `acall`
// report it to the error handler (the native's run has no try of its own), `pcall` and
// `pacall` do not.
function bad(x) { throw "bad " + x; }
try { bad.call(this, 1); } catch (e) print("caught " + e + "\n");
try { bad.acall([this, 2]); } catch (e) print("caught " + e + "\n");
try { bad.pcall(this, 3); } catch (e) print("caught " + e + "\n");
try { bad.pacall([this, 4]); } catch (e) print("caught " + e + "\n");
// A try inside the called function catches it there: nothing to report.
function guarded(x) { try { bad(x); } catch (e) return "inner " + e; }
print(guarded.call(this, 6) + "\n");
// A runtime error, not a thrown value.
function nofield(t) { return t.missing; }
try { nofield.call(this, {}); } catch (e) print("caught " + e + "\n");
print("end\n");
