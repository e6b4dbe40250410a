// The global base functions: each snippet prints what the packaged machine prints for it
// (negative sizes raise an error there instead of aborting the process).
#include "ScriptRunner.h"

#include <gtest/gtest.h>

#include <string>

#include "squirrel.h"

using namespace QvSqBaseTest;

namespace {

const ScriptCase k_globals[] = {
    {"globals.array",
     R"nut(p(array(3).len(), array(2, "x")[1], array(2.9).len(), array(0).len(), typeof array(1)[0]);
)nut",
     R"out(3 x 2 0 null
)out"},
    {"globals.type",
     R"nut(class A { function _typeof() { return "mine"; } }
local t = {};
p(type(1), type(1.5), type(true), type("s"), type(t), type([]), type(print), type(@() 1), type(null));
p(type(A), type(A()), typeof A(), type(t.weakref()), type(newthread(print)));
)nut",
     R"out(integer float bool string table array function function null
class instance mine weakref thread
)out"},
    {"globals.assert",
     R"nut(assert(1); assert("x"); assert(0.5);
foreach (v in [false, null, 0]) { try { assert(v); } catch (e) p(e); }
)nut",
     R"out(assertion failed
assertion failed
assertion failed
)out"},
    {"globals.compilestring",
     R"nut(p(compilestring("return 1 + 2")());
local f = compilestring("return this.k", "named");
p(f.call({ k = "env" }));
try { compilestring("x="); } catch (e) p(e);
)nut",
     R"out(3
env
expression expected
)out"},
    {"globals.roottable",
     R"nut(local r = getroottable();
local old = setroottable({});
p(old == r);
::x <- 1;
p(setroottable(old) != r, "x" in r);
)nut",
     R"out(true
true true
)out"},
    {"globals.consttable",
     R"nut(local c = getconsttable();
local old = setconsttable({ k = 1 });
p(typeof c, old == c, getconsttable().k);
setconsttable(old);
)nut",
     R"out(table true 1
)out"},
    {"globals.dummy",
     R"nut(p(typeof dummy(), typeof dummy(1, 2));
)nut",
     R"out(null null
)out"},
    {"globals.print_error",
     R"nut(print("a"); error("b"); print(1.5); print(true); print(2);
)nut",
     R"out(ab1.5true2)out"},
    {"globals.version",
     R"nut(p(_versionnumber_, _intsize_, _floatsize_, typeof _version_);
)nut",
     R"out(310 8 4 string
)out"},
    {"globals.getstackinfos",
     R"nut(function f(a) {
  local x = "two";
  local i = getstackinfos(1);
  return i.func + " " + i.line + " " + i.locals.a + " " + i.locals.x + " " + i.src + " " + ("this" in i.locals);
}
p(f(7));
local i = getstackinfos(0);
p(i.func, i.src, i.line, i.locals.len());
p(getstackinfos(99) == null);
)nut",
     R"out(f 3 7 two case true
getstackinfos NATIVE -1 0
true
)out"},
    {"globals.collectgarbage",
     R"nut(function cycle() { local a = []; a.append(a); }
cycle();
local r = resurrectunreachable();
p(r == null || typeof r == "array", typeof collectgarbage());
)nut",
     R"out(true integer
)out"},
    {"globals.seterrorhandler",
     R"nut(seterrorhandler(function(e) { ::print("handler: " + e + "\n"); });
try { (@() undefined_zz).call(null); } catch (e) p("caught", e);
try { (@() undefined_zz).pcall(null); } catch (e) p("caught", e);
)nut",
     R"out(handler: the index 'undefined_zz' does not exist
caught the index 'undefined_zz' does not exist
caught the index 'undefined_zz' does not exist
)out"},
    {"globals.setdebughook",
     R"nut(::lines <- 0;
enabledebuginfo(true);
local f = compilestring("local a = 1\nlocal b = 2\n");
setdebughook(function(type, src, line, name) { if (type == 'l') ::lines++; });
f();
setdebughook(null);
p(::lines > 0);
// Calls and returns reported while the frame list grows under the hook's own calls.
function deep(n) { return n == 0 ? 0 : 1 + deep(n - 1); }
::events <- 0;
setdebughook(function(type, src, line, name) { ::events++; });
p(deep(200));
setdebughook(null);
p(::events > 400);
)nut",
     R"out(true
200
true
)out"},
};

// Kept out of k_globals because it runs only when hasCallee holds. Inside f, callee() yields f
// itself, so the comparison is true; at the top level it yields the running script, typed
// function.
const ScriptCase k_callee[] = {
    {"core.callee",
     R"nut(local f = function() { return callee(); };
p(f() == f, typeof callee());
)nut",
     R"out(true function
)out"},
};

} // namespace

TEST(BaseGlobals, BehaveAsThePackagedMachine)
{
    // expectCases skips the test when no machine opens, and otherwise runs each case on a fresh
    // machine of its own, so the root and const table swaps cannot reach later cases. The handler
    // case expects one handler line, for call only, while both call and pcall still reach the
    // catch.
    expectCases(k_globals);
}

TEST(BaseGlobals, CalleeIsTheRunningClosure)
{
    // On the packaged core hasCallee is false, matching sqPushCallee there, which only returns
    // SQ_ERROR.
    if (!hasCallee())
        GTEST_SKIP() << "this build has no way to reach the running closure";
    expectCases(k_callee);
}

TEST(BaseGlobals, CharSizeIsTheBuildWidth)
{
    // Without a machine runScript would return "NO MACHINE" and fail the comparison instead of
    // skipping.
    if (!machineAvailable())
        GTEST_SKIP() << "the machine does not open a virtual machine yet";
    // p ends its line, so a 16-bit build expects "2\n" and an 8-bit one "1\n".
    EXPECT_EQ(runScript("p(_charsize_);"), std::to_string(sizeof(SQChar)) + "\n");
}
