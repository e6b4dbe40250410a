// A generator resumed by `resume` or by `foreach` runs as part of the function that resumes
// it: a try there catches its error without a report; with no try in that run, the error is
// reported before an outer try (behind a native call) catches it.
function gen(n) { yield n; throw "gen " + n; }
try { local g = gen(1); resume g; resume g; } catch (e) print("caught " + e + "\n");
try { foreach (v in gen(2)) print("got " + v + "\n"); } catch (e) print("caught " + e + "\n");
function resumeAll(n) { local g = gen(n); resume g; resume g; }
try { resumeAll.call(this, 3); } catch (e) print("caught " + e + "\n");
// A generator that resumes another inside its own try, itself resumed by `resume`.
function outer() { yield 1; try { local g = gen(5); resume g; resume g; } catch (e) yield "kept " + e; }
local o = outer();
print(resume o + "\n");
print(resume o + "\n");
print("end\n");
