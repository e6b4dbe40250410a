// The language as scripts see it: one table of programs and what they print per area, one of
// programs and the error they end with, the deliberate differences from the packaged machine,
// and hostile programs that must end in an error instead of a crash or a hang.
#include "MachineHarness.h"

#include <gtest/gtest.h>

#include <cstring>

namespace SqTest {

namespace {
// Registered as the script-global `out`; it prints every argument by appending its text form to
// the owning Machine's `output`. Slot 1 holds the call's environment (`this`), so arguments start
// at slot 2. It returns SQ_ERROR when an argument cannot be turned into text, for example when a
// `_tostring` metamethod throws, so that failure becomes the script's error.
SQInteger nativeOut(HSQUIRRELVM v)
{
    // The constructor stores the Machine here with sq_setforeignptr, so the native can reach the
    // buffer it writes to.
    Machine* m = static_cast<Machine*>(sq_getforeignptr(v));
    // The top counts `this` as well as the arguments. For example, `out(1, " ", 2)` gives a top of
    // 4, so the loop visits slots 2, 3 and 4.
    SQInteger n = sq_gettop(v);
    for (SQInteger i = 2; i <= n; ++i) {
        // sq_tostring pushes the converted string on top of the stack and leaves the argument
        // itself in its slot.
        if (SQ_FAILED(sq_tostring(v, i)))
            return SQ_ERROR;
        // After a successful sq_tostring the top is a string, so the result of sq_getstring is not
        // checked.
        const SQChar* s = nullptr;
        sq_getstring(v, -1, &s);
        m->output += narrow(s);
        // Popping the converted string restores the top, so slot i+1 on the next pass is still the
        // next argument, counted from the bottom.
        sq_pop(v, 1);
    }
    // Returning 0 pushes no result, so a call to `out` evaluates to null in the script.
    return 0;
}
} // namespace

// Opens the VM with an initial stack of 1024 slots and installs `out` in its root table.
Machine::Machine() : v_(sq_open(1024))
{
    // Deleting the copy constructor also removes the implicit move, so this address stays the
    // object's own for as long as the VM lives.
    sq_setforeignptr(v_, this);
    // The stack becomes root table, key, closure. sq_newslot at -3 targets the root table and pops
    // the key and the closure. The later pop removes the root table, leaving the stack as it was
    // found.
    sq_pushroottable(v_);
    sq_pushstring(v_, _SC("out"), -1);
    // The native has no free variables, so no values are bound to it.
    sq_newclosure(v_, nativeOut, 0);
    // SQFalse makes this an ordinary slot rather than a static one.
    sq_newslot(v_, -3, SQFalse);
    sq_pop(v_, 1);
}

// Closing the VM frees everything the scripts created, including any globals that earlier runs on
// this machine left behind.
Machine::~Machine() { sq_close(v_); }

// Compiles `source` and calls the resulting closure with the root table as `this`. The stack top
// is put back to its starting value on both the compile-failure path and the call path, so one
// Machine can run many programs in a row, failing ones included.
Result Machine::run(const std::string& source)
{
    Result r;
    // The member `output` is shared with nativeOut. Clearing it here makes each Result hold only
    // what this run printed.
    output.clear();
    // The starting top is remembered so that the closure, the root table and any error values
    // pushed below are all dropped before returning.
    SQInteger top = sq_gettop(v_);
    // Each source byte becomes one SQChar, so a byte above 127 keeps its numeric value rather than
    // being decoded as UTF-8.
    std::basic_string<SQChar> src = widen(source);
    // The source name "test" is what `__FILE__` yields in scripts. The last argument, SQFalse,
    // keeps the compiler from reporting through an error handler; the message is read back with
    // sq_getlasterror instead.
    if (SQ_FAILED(sq_compilebuffer(v_, src.c_str(), static_cast<SQInteger>(src.size()), _SC("test"), SQFalse))) {
        sq_getlasterror(v_);
        const SQChar* e = nullptr;
        // If the last error is not a string, `r.error` stays empty.
        if (SQ_SUCCEEDED(sq_getstring(v_, -1, &e)))
            r.error = narrow(e);
        // This drops the pushed error, and nothing else was left on the stack by the failed
        // compile.
        sq_settop(v_, top);
        return r;
    }
    // `compiled` separates compile failures from runtime failures, since both report through
    // `error` and leave `ok` false.
    r.compiled = true;
    // The pushed root table is the call's only parameter, which is why sq_call is given a count of
    // 1. It becomes `this` inside the script's main function.
    sq_pushroottable(v_);
    // No return value is kept and the host call does not ask for the error handler. sq_call leaves
    // the closure on the stack, which sq_settop removes below.
    if (SQ_SUCCEEDED(sq_call(v_, 1, SQFalse, SQFalse))) {
        r.ok = true;
    } else {
        // A script can throw any value, such as the table in `throw {code = 7}`, so the error is
        // converted with sq_tostring rather than read directly as a string. `throw "boom"` yields
        // "boom".
        sq_getlasterror(v_);
        if (SQ_SUCCEEDED(sq_tostring(v_, -1))) {
            const SQChar* e = nullptr;
            sq_getstring(v_, -1, &e);
            r.error = narrow(e);
        }
    }
    // This removes the closure, the error value and its converted string, however far the failure
    // left the stack.
    sq_settop(v_, top);
    // The output is copied after the call, so a Result keeps whatever a program printed before it
    // failed.
    r.output = output;
    return r;
}

namespace {

// One row of a parameterised suite. `name` becomes the test's name. `expected` is the printed text
// in the Language and DeliberateDifferences suites, and the final error message in Errors.
struct Case {
    const char* name;
    const char* source;
    const char* expected;
};

// Each case's source must run without error and print exactly its `expected` text.
class Language : public ::testing::TestWithParam<Case> {};

TEST_P(Language, PrintsWhatThePackagedMachinePrints)
{
    // A fresh Machine for every case keeps globals such as `g <- 1` from carrying over from one
    // program to the next.
    Machine m;
    Result r = m.run(GetParam().source);
    // On failure the script's error message is streamed into the report, and the output is still
    // compared.
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.output, GetParam().expected);
}

// Programs grouped by area, each checked against its exact printed text. For example, in
// IntegerArithmetic `-7 / 2` prints -3 and `-7 % 3` prints -1, so integer division and remainder
// round toward zero. In IntegersWrap, one past the largest 64-bit integer prints as the smallest
// one.
const Case kLanguage[] = {
    // numbers
    {"IntegerArithmetic", "out(7 + 3, \" \", 7 - 10, \" \", 6 * 7, \" \", 7 / 2, \" \", -7 / 2, \" \", 7 % 3, \" \", -7 % 3)", "10 -3 42 3 -3 1 -1"},
    {"IntegersWrap", "out(9223372036854775807 + 1, \" \", -9223372036854775807 - 2)", "-9223372036854775808 9223372036854775807"},
    {"FloatsPrintLikePercentG", "out(0.1, \" \", 1.0 / 3, \" \", 1e20, \" \", 100.0, \" \", 1.5e-7, \" \", -0.0, \" \", 2.5 * 2)", "0.1 0.333333 1e+20 100 1.5e-07 -0 5"},
    {"MixedArithmeticIsFloat", "out(1 + 2.0, \" \", 5 / 2.0, \" \", 7.5 % 2, \" \", typeof (1 + 1.0))", "3 2.5 1.5 float"},
    {"Bitwise", "out(6 & 3, \" \", 6 | 3, \" \", 6 ^ 3, \" \", ~0, \" \", 1 << 4, \" \", -16 >> 2, \" \", (-1 >>> 60))", "2 7 5 -1 16 -4 15"},
    {"HexOctalAndCharLiterals", "out(0xFF, \" \", 010, \" \", 'a', \" \", '\\n')", "255 8 97 10"},
    {"Comparisons", "out(1 < 2, 2 <= 2, 3 > 4, 'a' < 'b', 1 == 1.0, 1 != 2, 2 <=> 1, 'b' <=> 'a', 1 <=> 1)", "truetruefalsetruetruetrue110"},
    {"LogicalOperatorsShortCircuit", "local n = 0; function f() { n++; return true; } out(false && f(), \" \", true || f(), \" \", null || 5, \" \", 0 && 1, \" \", n)", "false true 5 0 0"},
    {"Ternary", "local x = 5; out(x > 3 ? \"big\" : \"small\", x > 9 ? 1 : x > 4 ? 2 : 3)", "big2"},
    // strings
    {"StringEscapes", "out(\"a\\tb\\\\c\\\"d\\x41\", \" \", @\"raw\\n\"\"q\"\"\")", "a\tb\\c\"dA raw\\n\"q\""},
    {"StringConcatenation", "out(\"x\" + 1 + 2.5 + true + null)", "x12.5true(null : 0x(nil))"},
    {"StringIndexing", "local s = \"abc\"; out(s[1], \" \", s.len())", "98 3"},
    {"StringIndexFromEnd", "local s = \"abc\", i = -1; out(s[i], \" \", s[-3], \" \", (i in s), \" \", (-4 in s))", "99 97 true false"},
    // Floats index by their integer part; a negative one counts from the end of a string only.
    {"FloatIndices", "local s = \"abc\", a = [1, 2, 3]; out(s[1.9], \" \", a[2.5], \" \", s[-1.0], \" \", s[-0.5])", "98 3 99 97"},
    // locals, assignment, increments
    {"CompoundAssignment", "local a = 10; a += 5; a -= 3; a *= 2; a /= 4; a %= 4; out(a)", "2"},
    {"Increments", "local a = 1; local b = a++; local c = ++a; out(a, b, c, a--, --a)", "31331"},
    {"MemberIncrements", "local t = {n = 1}; t.n++; ++t.n; t.n += 10; out(t.n, \" \", t.n--, \" \", t.n)", "13 13 12"},
    {"GlobalsThroughTheRootTable", "g <- 1; g = g + 1; g++; ::g += 10; out(g, \" \", ::g)", "13 13"},
    // tables and arrays
    {"TableSlots", "local t = {a = 1, [2] = \"two\", \"k\": 3}; t.b <- 4; out(t.a, t[2], t.k, t.b, \" \", \"a\" in t, \"z\" in t, \" \", delete t.a, \" \", \"a\" in t)", "1two34 truefalse 1 false"},
    // Keys that share chains, moved when the table grows and shrinks, removed and added again.
    {"TableKeepsEveryKeyThroughGrowthAndRemoval",
     "local t = {}; for (local i = 0; i < 3000; i++) { t[i * 64] <- i; t[\"k\" + i] <- -i; }"
     "for (local i = 0; i < 3000; i += 2) { delete t[i * 64]; delete t[\"k\" + i]; }"
     "local bad = 0; for (local i = 0; i < 3000; i++) { local has = (i * 64) in t;"
     "  if (has != (i % 2 == 1) || has && (t[i * 64] != i || t[\"k\" + i] != -i)) bad++; }"
     "for (local i = 0; i < 3000; i += 2) t[\"k\" + i] <- i; local n = 0; foreach (k, v in t) n++;"
     "for (local i = 0; i < 2990; i++) delete t[\"k\" + i]; out(bad, \" \", n, \" \", t.len())",
     "0 4500 1510"},
    {"TableIterationOrder", "local t = {b=1, a=2, c=3, d=4, e=5}; foreach (k, v in t) out(k, v, \" \")", "a2 c3 b1 e5 d4 "},
    {"ArraysAndForeach", "local a = [1, 2, 3]; a[1] = 20; foreach (i, v in a) out(i, \":\", v, \" \"); foreach (v in [7, 8]) out(v)", "0:1 1:20 2:3 78"},
    {"NestedLiterals", "local t = {list = [1, {x = [2, 3]}]}; out(t.list[1].x[1])", "3"},
    {"StringForeach", "foreach (i, c in \"hi\") out(i, c, \" \")", "0104 1105 "},
    // control flow
    {"IfElseChains", "foreach (x in [1, 5, 9]) { if (x < 3) out(\"s\"); else if (x < 7) out(\"m\"); else out(\"l\"); }", "sml"},
    {"LoopsWithBreakAndContinue", "local s = 0; for (local i = 0; i < 100; i++) { if (i % 2) continue; s += i; if (i > 50) break; } local j = 0; while (true) { if (++j > 3) break; } do { j++ } while (j < 10); out(s, \" \", j)", "702 10"},
    {"SwitchFallsThrough", "foreach (x in [1, 3, 9]) switch (x) { case 1: out(\"one\"); break; case 3: out(\"three\"); case 4: out(\"four\"); break; default: out(\"def\"); }", "onethreefourdef"},
    {"SwitchOnStrings", "switch (\"b\") { case \"a\": out(1); break; case \"b\": out(2); break; }", "2"},
    // functions and closures
    {"RecursionAndDefaults", "function fib(n) { return n < 2 ? n : fib(n - 1) + fib(n - 2); } function f(a, b = 10, c = 20) { return a + b + c; } out(fib(20), \" \", f(1), \" \", f(1, 2), \" \", f(1, 2, 3))", "6765 31 23 6"},
    {"VarArgs", "function f(a, ...) { local s = a; foreach (v in vargv) s += v; return s + vargv.len() * 100; } out(f(1), \" \", f(1, 2, 3))", "1 206"},
    {"ClosuresShareCapturedLocals", "function counter() { local n = 0; return { inc = function() { return ++n; }, get = function() { return n; } }; } local c = counter(); c.inc(); c.inc(); out(c.get())", "2"},
    {"ClosuresCaptureAfterReturn", "function mk() { local fs = []; for (local i = 0; i < 3; i++) { local j = i; fs.append(@() j * 10); } return fs; } foreach (f in mk()) out(f(), \" \")", "0 10 20 "},
    {"LambdasAndNestedFunctions", "local add = @(a, b) a + b; local function twice(f, x) { return f(f(x, 1), 1); } out(add(2, 3), \" \", twice(add, 5))", "5 7"},
    {"ThisIsTheCallerEnvironment", "function who() { return this == getroottable(); } local t = {f = who}; out(who(), t.f())", "truefalse"},
    // classes
    {"ClassesAndInheritance", "class A { v = 0; constructor(x) { v = x; } function get() { return v; } } class B extends A { function get() { return base.get() * 10; } } local o = B(5); out(o.get(), \" \", o instanceof A, \" \", o instanceof B, \" \", typeof o)", "50 true true instance"},
    {"StaticMembersAndAttributes", "class C </ tag = 1 /> { static count = 3; </ hidden = true /> x = 2; } out(C.count, C().x, C.getattributes(null).tag, C.getattributes(\"x\").hidden)", "321true"},
    {"Metamethods", "class V { x = 0; constructor(a) { x = a; } function _add(o) { return ::V(x + o.x); } function _tostring() { return \"V\" + x; } function _cmp(o) { return x <=> o.x; } function _get(k) { return k + \"!\"; } function _call(self, a) { return a * 2; } } local a = V(1), b = V(2); out((a + b).x, \" \", a < b, \" \", a.missing, \" \", a(21))", "3 true missing! 42"},
    {"TableDelegates", "local d = {greet = function() { return \"hi \" + name; }}; local t = {name = \"bob\"}.setdelegate(d); out(t.greet())", "hi bob"},
    {"CloneAndCloned", "class P { n = 1; function _cloned(o) { n = o.n + 100; } } local p = P(); local q = clone p; local t = {a = [1]}; local u = clone t; u.a.append(2); out(q.n, \" \", t.a.len())", "101 2"},
    // generators, exceptions, threads
    {"Generators", "function gen(n) { for (local i = 0; i < n; i++) yield i * i; return \"done\"; } foreach (v in gen(4)) out(v, \" \"); local g = gen(2); out(resume g, resume g, resume g)", "0 1 4 9 01done"},
    {"ExceptionsUnwindCalls", "function deep(n) { if (n == 0) throw {code = 7}; return deep(n - 1); } try { deep(50); } catch (e) { out(e.code); } try { local x = null; x.y; } catch (e) { out(\" \", e); }", "7 the index 'y' does not exist"},
    {"NestedTryRethrow", "try { try { throw \"a\"; } catch (e) { throw e + \"b\"; } } catch (e) { out(e); } local r = 0; for (local i = 0; i < 3; i++) { try { if (i == 1) continue; r += i; } catch (e) {} } out(r)", "ab2"},
    {"Threads", "local th = newthread(function(a) { local x = suspend(a + 1); out(\" got \", x); return 99; }); out(th.call(1)); out(\" \", th.wakeup(7));", "2 got 7 99"},
    // constants, enums, weak references
    // Only implicit enum members count on: C follows A, not B (as the packaged machine does).
    {"ConstantsAndEnums", "const K = 5; enum E { A, B = 10, C } out(K + E.A + E.B + E.C, \" \", E.C)", "16 1"},
    {"WeakReferences", "local t = {}; local w = t.weakref(); out(w.ref() == t); t = null; out(w.ref())", "truenull"},
    {"LineAndFile", "out(__LINE__, \" \", __FILE__)", "1 test"},
    // Short instruction sequences run as one step when their operands allow it; otherwise, and
    // when a jump lands inside one, each instruction runs on its own with the same result.
    {"AssignmentsAJumpSkipsLeaveNoValueBehind", "local x = 0, a = 1, t = {}; a || (x = 5); a || (t.k <- 7); a || (t.j = 1); local y = 3; out(x, \" \", y, \" \", \"k\" in t)", "0 3 false"},
    {"JumpIntoACopyBetweenLocals", "local c = 1, p = 2, w = 3, z = 0; z = c ? p : w; out(z); c = 0; z = c ? p : w; out(z)", "23"},
    {"LocalArithmeticOnOtherTypes", "local s = \"a\", n = 2; local r = s + n; r = r + 1; local f = 0.5, i = 3; f = f + i; i = i - f; out(r, \" \", f, \" \", i); local q = n + \",\", h = n * 0.5; h = h + 0.25; out(\" \", q, h); local tk = {k = \"a\"}; out(\" \", tk.k + n, \" \", [5][0] * n)", "a21 3.5 -0.5 2,1.25 a2 10"},
    {"LocalArithmeticIntoLocals", "local k = 10, j = 4; k = k - 1; k -= 2; local m = k * 3 % 7; j = k * j; j = j << 2; out(k, \" \", m, \" \", j, \" \", 9223372036854775807 + k - k)", "7 0 112 9223372036854775807"},
    {"LocalComparisonsOnOtherTypes", "local f = 1.5, i = 3, s = \"b\", n = null; if (f < 2) out(\"lt \"); if (i == 3.0) out(\"eq \"); if (s < \"c\") out(\"str \"); if (i != 3) out(\"bad \"); if (n == null) out(\"null \"); if (i >= 3) out(\"ge\")", "lt eq str null ge"},
    {"LocalReadsThroughContainers", "local t = {k = 1}, a = [5, 6], i = 1, key = \"k\"; local d = {}.setdelegate({k = 9}); out(t.k, a[i], t[key], d.k, d[key])", "16199"},
    {"ArrayLiteralsOfPlainValues", "class B { v = 1; } local x = 1, s = \"s\", b = B(), w = b.weakref(), c = 0; local a = [x, 2, \"lit\", s, x, 3.5, b, s, x, 10], p = [x, x + 1, s, -4]; local m = [x,\n s]; b = null; out(a.len(), a[2], a[3], a[5], a[9], \" \", a[6].v, \" \", p[1], p[2], p[3], m[1], \" \", [c ? x : s, x][0], [[x], [s, 5]][1][1], \" \"); a = null; out(w.ref() == null)", "10lits3.510 1 2s-4s s5 true"},
    {"MembersOfThisReadByALocal", "g <- [1, 2]; local i = 1; out(g[i]); local t = {a = [7, 8], f = function(k) { return a[k]; }}; out(t.f(0)); class C { v = [3, 4]; function m(k) { return v[k]; } } out(C().m(i)); local d = {f = function(k) { return a[k]; }}.setdelegate({a = [5, 6]}); out(d.f(i)); local h = {tk = {k = 9}, f = function(k) { return tk[k]; }}; out(h.f(\"k\"), \" \"); try { h.f(\"z\"); } catch (e) { out(e); }", "27469 the index 'z' does not exist"},
    // The same call instruction sees each change to the members, delegates and metamethods.
    {"MethodsOfLocalsFollowEveryChange", "class A { v = 5; h = null; function f() { return v; } } class G { function _get(k) { return @() k; } } local a = A(), t = {f = @() 1}, s = \"abc\"; a.h = @() \"h1\"; for (local k = 0; k < 4; k++) { out(t.f(), a.f(), a.h(), s.len(), \" \"); if (k == 0) { t.f = @() 2; a.h = @() \"h2\"; a.v = 6; } if (k == 1) { delete t.f; t.setdelegate({f = @() 3}); a = G(); } if (k == 2) t.setdelegate({_get = @(key) @() 4}); } try { local n = {}; n.nope(); } catch (e) { out(e); }", "15h13 26h23 3fh3 4fh3 the index 'nope' does not exist"},
    // Native calls whose result is dropped, suspending or failing ones included.
    {"DroppedResultsOfNativeCalls", "local a = []; for (local k = 0; k < 3; k++) a.append(k); local th = newthread(function() { suspend(1); a.append(9); return a.len(); }); out(th.call(), \" \"); out(th.wakeup(5), \" \", a.top(), \" \", a.len()); try { a.remove(10); } catch (e) { out(\" \", e); } local s = 0; foreach (v in a) { a.len(); s += v; } out(\" \", s)", "1 4 9 4 idx out of range 12"},
    {"ConcatenationOfEachKind", "class T { function _tostring() { return \"T\"; } } local big = \"abcdefghij\"; for (local i = 0; i < 4; i++) big += big; out((-9223372036854775807 - 1) + \"\", \" \", 1.5 + \"a\", \" \", \"b\" + -3, \" \", T() + \"!\", \" \", \"?\" + T(), \" \", true + \"\", \" \", big.len(), \" \", (big + 7).slice(158))", "-9223372036854775808 1.5a b-3 T! ?T true 160 ij7"},
    {"GeneratorsInForeach", "function gen(n) { for (local i = 0; i < n; i++) { if (i == 3) throw \"boom\" + i; yield i * 2; } return 99; } try { foreach (k, v in gen(10)) out(k, \":\", v, \" \"); } catch (e) { out(\"caught \", e, \" \"); } local g = gen(2); foreach (v in g) out(v, \" \"); out(g.getstatus(), \" \"); local h = gen(10); foreach (v in h) { if (v == 2) break; } out(h.getstatus(), \" \", resume h, \" \"); function inner() { yield 1; yield 2; } function outer() { foreach (a in inner()) foreach (b in inner()) yield a * 10 + b; } foreach (x in outer()) out(x, \" \");", "0:0 1:2 2:4 caught boom3 0 2 dead suspended 4 11 12 21 22 "},
    {"GeneratorsKeepReferencesAcrossYields", "function g() { local t = {n = 0}; try { while (true) { t.n++; if (t.n == 3) throw \"three\"; yield t.n; } } catch (e) { yield e; } } foreach (q in g()) out(q, \" \"); local it = g(); resume it; out(resume it); it = null;", "1 2 three 2"},
    // Calls move their arguments and results between slots: what a frame held must be
    // released when it returns, is replaced by a tail call or suspends in a generator.
    {"TailCallsAndCallbacksMoveTheirValues", "class Box { v = 0; constructor(x) { v = x; } } function last(a, b, n) { if (n == 0) return a.v * 10 + b.v; return last(b, a, n - 1); } out(last(Box(1), Box(2), 5), \" \"); local arr = [3, 1, 2], calls = 0; arr.sort(function(x, y) { calls++; return x <=> y; }); out(arr[0], arr[1], arr[2], \" \", calls > 0, \" \"); try { arr.sort(@(x, y) x.nope); } catch (e) { out(e, \" \"); } function deep(n) { return n == 0 ? 0 : 1 + deep(n - 1); } out(deep(5000))", "21 123 true the index 'nope' does not exist 5000"},
    {"GeneratorsInForeachReleaseTheirSlots", "class Box { v = 0; constructor(x) { v = x; } } function gen(o, n) { for (local i = 0; i < n; i++) yield o.v + i; } local o = Box(5), w = o.weakref(); foreach (k, v in gen(o, 3)) out(k, \":\", v, \" \"); o = null; out(w.ref() == null, \" \"); local g = gen(Box(7), 2); foreach (k, v in g) { out(k, \":\", v, \" \"); if (k == 0) out(resume g, \" \"); } out(g.getstatus())", "0:5 1:6 2:7 true 0:7 8 dead"},
};

// The name generator uses each row's `name`. gtest requires these names to be unique within the
// suite and made only of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Programs, Language, ::testing::ValuesIn(kLanguage), [](const auto& info) { return std::string(info.param.name); });

// Each case must fail, and its error message must equal `expected` exactly.
class Errors : public ::testing::TestWithParam<Case> {};

TEST_P(Errors, EndWithThePackagedMachinesMessage)
{
    // A new VM per case means a program's leftover globals cannot change which error another case
    // ends with.
    Machine m;
    // Compile errors reach `r.error` through the same field as runtime errors, so one table covers
    // both kinds.
    Result r = m.run(GetParam().source);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, GetParam().expected);
}

// Runtime errors first, then compile errors. For example, CompareMixed expects the message to name
// the integer by its value ('1') and the table only by its type.
const Case kErrors[] = {
    {"MissingIndex", "local t = {}; t.x = 1;", "the index 'x' does not exist"},
    {"MissingGlobal", "foo();", "the index 'foo' does not exist"},
    {"ArrayOutOfRange", "local a = [1]; a[5];", "the index '5' does not exist"},
    {"ArithOnTable", "local x = 1 + {};", "arith op + on between 'integer' and 'table'"},
    {"NegateTable", "local x = -{};", "attempt to negate a table"},
    {"BitwiseOnFloat", "local x = ~1.5;", "attempt to perform a bitwise op on a float"},
    {"CompareMixed", "local x = 1 < {};", "comparison between '1' and 'table'"},
    {"CallInteger", "local x = 5; x();", "attempt to call 'integer'"},
    {"WrongArgumentCount", "function f(a) {} f();", "wrong number of parameters"},
    {"SetOnString", "local s = \"abc\"; s[1] = 2;", "trying to set 'string'"},
    {"NewSlotOnInstance", "class C {} local i = C(); i.y <- 2;", "class instances do not support the new slot operator"},
    {"ModifyInstantiatedClass", "class C { x = 1 } local i = C(); C.y <- 2;", "trying to modify a class that has already been instantiated"},
    {"InstanceofNonClass", "local x = 1 instanceof 2;", "cannot apply instanceof between a integer and a integer"},
    {"IterateInteger", "foreach (x in 5) {}", "cannot iterate integer"},
    {"ResumeDeadGenerator", "function g() { yield 1; } local x = g(); resume x; resume x; resume x;", "resuming dead generator"},
    {"ThrowString", "throw \"boom\";", "boom"},
    // Floats beyond the integer range and NaN are missing indices, not undefined conversions.
    {"FloatIndexBeyondIntegers", "local a = [1]; a[3.4e38];", "the index '3.3999999521444e+38' does not exist"},
    {"FloatIndexNegativeBeyondIntegers", "local s = \"abc\"; s[-3.4e38];", "the index '-3.3999999521444e+38' does not exist"},
    {"FloatIndexNaN", "local a = [1]; local n = 1e300 * 1e300 * 0; a[n] = 2;", "the index '-nan' does not exist"},
    {"ElementOfAGlobalByALocalMissing", "g <- [1]; local i = 3; g[i];", "the index '3' does not exist"},
    {"GlobalIndexedByALocalMissing", "local i = 0; nope[i];", "the index 'nope' does not exist"},
    {"CloneInteger", "local x = clone 5;", "cloning a integer"},
    {"CloneString", "local x = clone \"s\";", "cloning a string"},
    {"IterateInstanceWithoutNexti", "class C { a = 1 } foreach (k in C()) {}", "_nexti failed"},
    // compile errors
    {"ExpressionExpected", "local a = ;", "expression expected"},
    {"IdentifierExpected", "local 5", "expected 'IDENTIFIER'"},
    {"BreakOutsideLoop", "break;", "'break' has to be in a loop block"},
    {"EndOfStatement", "local a = 1 2", "end of statement expected (; or lf)"},
    {"NewlineInString", "local s = \"abc\n\";", "newline in a constant"},
};

// The same "Programs" prefix appears in each instantiation. This is accepted because each one
// belongs to a different suite class.
INSTANTIATE_TEST_SUITE_P(Programs, Errors, ::testing::ValuesIn(kErrors), [](const auto& info) { return std::string(info.param.name); });

// Where the packaged machine is plainly wrong, this machine does the sound thing.
class DeliberateDifferences : public ::testing::TestWithParam<Case> {};

// This uses the same check as Language: the program succeeds and its output matches exactly.
TEST_P(DeliberateDifferences, BehaveSoundly)
{
    Machine m;
    Result r = m.run(GetParam().source);
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.output, GetParam().expected);
}

// For example, in MostNegativeIntegerByMinusOne the smallest integer divided by -1 prints itself,
// and its remainder by -1 prints 0. In InstancesCompareByIdentity, `==`, `find` and `switch`
// ignore `_cmp`, so a and b with equal `v` are unequal, while `<` and `<=` still go through
// `_cmp`.
const Case kDifferences[] = {
    {"InstancesCompareByIdentity",
     "class A { v = 0; constructor(x) { v = x; } function _cmp(o) { return v <=> o.v; } } local a = A(1), b = A(1), c = A(2);"
     "out(a == b, a != b, a == a, \" \", [c, b].find(a), \" \", a <= b, a < c);"
     "switch (a) { case b: out(\" b\"); break; case a: out(\" a\"); break; }",
     "falsetruetrue null truetrue a"},
    {"DivisionByZeroIsAnError", "foreach (e in [@() 5 / 0, @() 5 % 0]) try { e(); } catch (x) { out(x, \";\"); }", "division by zero;modulo by zero;"},
    {"DivisionOfLocalsByZeroIsAnError", "local x = 5, z = 0; try { x = x / z; } catch (e) { out(e, \";\"); } try { x = x % 0; } catch (e) { out(e, \";\"); } local m = -9223372036854775807 - 1, k = -1; m = m / k; out(m, \" \"); m = m % k; out(m, \" \", x)", "division by zero;modulo by zero;-9223372036854775808 0 5"},
    {"MostNegativeIntegerByMinusOne", "local m = -9223372036854775807 - 1; out(m / -1, \" \", m % -1)", "-9223372036854775808 0"},
    {"StackOverflowIsCatchable", "function r(n) { return r(n + 1) + 1; } try { r(0); } catch (e) { out(e); }", "stack overflow"},
    {"NativeReentryOverflowIsCatchable", "local a = [1, 2]; function s(x, y) { a.sort(s); return 0; } try { a.sort(s); } catch (e) { out(e); }", "stack overflow"},
    // The packaged machine reports an error a generator catches itself when `foreach` runs it,
    // and reports an error again in every run it leaves; here a caught error is not reported and
    // an uncaught one is reported once, where it happened.
    {"ErrorCaughtInsideAGeneratorIsNotReported",
     "seterrorhandler(function(e) { out(\"handler \", e, \";\"); });"
     "function safe() { try { yield 1; throw \"inside\"; } catch (e) yield \"kept \" + e; }"
     "foreach (v in safe()) out(v, \";\");",
     "1;kept inside;"},
    {"ErrorLeavingNestedRunsIsReportedOnce",
     "seterrorhandler(function(e) { out(\"handler \", e, \";\"); });"
     "function bad() { throw \"bad\"; } function twice() { bad.call(this); }"
     "try { twice.call(this); } catch (e) out(\"caught \", e);",
     "handler bad;caught bad"},
};

INSTANTIATE_TEST_SUITE_P(Programs, DeliberateDifferences, ::testing::ValuesIn(kDifferences), [](const auto& info) { return std::string(info.param.name); });

// The expression nests 100000 parentheses and must fail to compile with exactly "nesting too
// deep". The block case reuses the same Machine and checks only that it fails to compile, not its
// message.
TEST(Hostile, DeeplyNestedExpressionIsACompileError)
{
    Machine m;
    // This builds a 200003-byte source: `local x = `, then 100000 opening parentheses, `1`, 100000
    // closing parentheses and `;`.
    std::string src = "local x = " + std::string(100000, '(') + "1" + std::string(100000, ')') + ";";
    Result r = m.run(src);
    EXPECT_FALSE(r.compiled);
    EXPECT_EQ(r.error, "nesting too deep");
    std::string blocks = std::string(50000, '{') + std::string(50000, '}');
    EXPECT_FALSE(m.run(blocks).compiled);
}

// Builds a 200000-deep chain of one-element arrays and a 100000-deep chain of tables, drops both,
// then prints. The test passes only if releasing both chains completes and the script reaches
// `out("ok")` without an error.
TEST(Hostile, ReleasingDeeplyNestedValuesDoesNotRecurse)
{
    Machine m;
    Result r = m.run("local head = null; for (local i = 0; i < 200000; i++) head = [head]; head = null;"
                     "local t = {}; local cur = t; for (local i = 0; i < 100000; i++) { cur.n <- {}; cur = cur.n; } t = null; cur = null; out(\"ok\")");
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.output, "ok");
}

// Each of the 100 iterations makes two tables that refer to each other and then become
// unreachable, giving 100 × 2 = 200 tables in cycles. The script prints true only if
// `collectgarbage()` reports at least 200.
TEST(Hostile, CyclesAreCollected)
{
    Machine m;
    Result r = m.run("for (local i = 0; i < 100; i++) { local a = {}; local b = {x = a}; a.y <- b; } out(collectgarbage() >= 200)");
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.output, "true");
}

// One Machine alternates a program that recurses without end, and so must end in an error, with
// `out(1 + 1)`, which must still print 2.
TEST(Hostile, MachineSurvivesErrorsAndRunsAgain)
{
    Machine m;
    // Three rounds mean that any stack or state left behind by each failure would build up and
    // break a later run.
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(m.run("function r(n) { return r(n + 1) + 1; } r(0);").ok);
        Result r = m.run("out(1 + 1)");
        EXPECT_TRUE(r.ok) << r.error;
        EXPECT_EQ(r.output, "2");
    }
}

} // namespace
} // namespace SqTest
