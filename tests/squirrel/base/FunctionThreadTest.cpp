// Default delegates of functions (explicit `this`, environments, roots, descriptions), threads
// (coroutines started, suspended, woken and thrown into from scripts) and generators.
#include "ScriptRunner.h"

#include <gtest/gtest.h>

using namespace QvSqBaseTest;

namespace {

// call and pcall take this first and the arguments after; acall and pacall take the same in one
// array. pcall still lets the error reach the catch here. bindenv fixes this to env even under
// g.call, and holds env weakly: after env = null the call no longer finds k. setroot returns the
// closure and makes free names such as zz resolve in the given table.
const ScriptCase k_functions[] = {
    {"functions.calls",
     R"nut(local f = function(a, b) { return this.k + a + b; };
p(f.call({ k = 1 }, 2, 3), f.acall([{ k = 10 }, 20, 30]), f.pcall({ k = 0 }, 1, 1), f.pacall([{ k = 0 }, 2, 2]));
local env = { k = 100 };
local g = f.bindenv(env);
p(g(1, 2), g.call({ k = 0 }, 1, 2));
env = null;
try { g(1, 2); } catch (e) p(e);
try { (@() nope).pcall(null); } catch (e) p(e);
try { f.acall([]); } catch (e) p(e);
try { f.call(); } catch (e) p(e);
try { f.bindenv(5); } catch (e) p(e);
local h = @() zz;
local r = { zz = 42 };
p(h.setroot(r) == h, h(), h.getroot() == r, typeof print.tostring(), typeof f.weakref());
p(print.call(null, "native call\n") == null);
)nut",
     R"out(6 60 2 4
103 103
the index 'k' does not exist
the index 'nope' does not exist
wrong number of parameters
wrong number of parameters
parameter 1 has an invalid type 'integer' ; expected: 'table|class|instance'
true 42 true string weakref
native call
true
)out"},
};

// A thread's first call runs to its first suspend and returns that value, with this as the root
// table. wakeup's argument becomes suspend's result; the last wakeup returns the function's result
// and leaves the thread idle, and waking an idle thread throws. A later call starts the function
// over. wakeupthrow raises the error at the suspend point. Caught there, the function returns
// normally; uncaught, the error reaches the caller, unless the second argument is false, which
// gives null. Calling or waking a suspended or running thread is refused.
const ScriptCase k_threads[] = {
    {"threads.lifecycle",
     R"nut(local th = newthread(function(a, b) {
  ::print("this root " + (this == ::getroottable()) + " a=" + a + " b=" + b + "\n");
  local r = suspend("s1");
  ::print("woke " + r + "\n");
  suspend("s2");
  return "done";
});
p(th.getstatus(), th.call(10, 20), th.getstatus());
p(th.wakeup("W"), th.wakeup(), th.getstatus());
try { th.wakeup(); } catch (e) p(e);
p(th.call(1, 2), typeof th.tostring(), typeof th.weakref());
)nut",
     R"out(this root true a=10 b=20
idle s1 suspended
woke W
s2 done idle
cannot wakeup a idle thread
this root true a=1 b=2
s1 string weakref
)out"},
    {"threads.wakeupthrow",
     R"nut(local th = newthread(function() { try { suspend(1); } catch (e) { return "inner caught " + e; } });
th.call();
p(th.wakeupthrow("x"), th.getstatus());
local th2 = newthread(function() { suspend(1); });
th2.call();
try { th2.wakeupthrow("y"); } catch (e) p("caught", e, th2.getstatus());
th2.call();
p(th2.wakeupthrow("z", false) == null, th2.getstatus());
local th3 = newthread(function() { throw "terr"; });
try { th3.call(); } catch (e) p("caught", e, th3.getstatus());
try { newthread(@() 1).call(1, 2, 3); } catch (e) p(e);
)nut",
     R"out(inner caught x idle
caught y idle
true idle
caught terr idle
wrong number of parameters
)out"},
    {"threads.stackinfos",
     R"nut(local th = newthread(function() { local inside = 3; suspend(getstackinfos(1)); });
local si = th.call();
p(si.func, si.line, si.locals.inside);
local ti = th.getstackinfos(0);
p(ti.func, ti.line, ti.locals.inside, th.getstackinfos(5) == null);
)nut",
     R"out(unknown 1 3
unknown 1 3 true
)out"},
    {"threads.reentry",
     R"nut(local th = newthread(function() { suspend(1); });
th.call();
try { th.call(); } catch (e) p(e);
p(th.getstatus());
local me = null;
me = newthread(function() {
  try { me.call(); } catch (e) ::p("inner", e);
  try { me.wakeup(); } catch (e) ::p("inner", e);
  return 5;
});
p(me.call(), me.getstatus());
p(newthread(@() ::getstackinfos(0).func).call(), newthread(print).getstatus());
)nut",
     R"out(wrong status
suspended
inner wrong status
inner cannot wakeup a running thread
5 idle
getstackinfos idle
)out"},
};

// Parameters count this first, so foo has 4, and defparams holds its two defaults. For native
// functions paramscheck gives the parameter check, and print has no typecheck. Anonymous functions
// have a null name.
const ScriptCase k_infos[] = {
    {"core.getinfos",
     R"nut(function foo(a, b = 2, c = "x") {}
local i = foo.getinfos();
p(i.native, i.name, i.src, i.parameters.len(), i.parameters[0], i.parameters[1], i.defparams.len(), i.defparams[0], i.varargs);
i = (function(a, ...) {}).getinfos();
p(i.varargs, i.parameters[1]);
i = print.getinfos();
p(i.native, i.name, i.paramscheck, i.typecheck == null);
i = [].append.getinfos();
p(i.native, i.name, i.paramscheck, i.typecheck.len(), i.typecheck[0]);
)nut",
     R"out(false foo case 4 this a 2 2 0
1 a
true print 2 true
true append 2 1 64
)out"},
    {"core.getinfos_anonymous",
     R"nut(p((function(a, ...) {}).getinfos().name == null, (@() 1).getinfos().name == null);
)nut",
     R"out(true true
)out"},
};

// A fresh generator is already suspended, and one resumed past its last yield is dead. A generator
// asking its own status while it runs sees running.
const ScriptCase k_generators[] = {
    {"core.generator_status",
     R"nut(function gen() { yield 1; yield 2; }
local g = gen();
p(g.getstatus());
resume g;
p(g.getstatus());
resume g; resume g;
p(g.getstatus(), typeof g.tostring(), typeof g.weakref());
function self() { return ::selfgen.getstatus(); yield 0; }
::selfgen <- self();
p(resume ::selfgen);
)nut",
     R"out(suspended
suspended
dead string weakref
running
)out"},
};

} // namespace

TEST(BaseFunctions, CallsWithExplicitThis)
{
    expectCases(k_functions);
}

TEST(BaseFunctions, GetInfosDescribesTheClosure)
{
    if (!hasClosureInfos())
        GTEST_SKIP() << "the core does not describe closures yet";
    expectCases(k_infos);
}

TEST(BaseThreads, ThreadDelegates)
{
    // getstackinfos shows the suspended thread's frame the same way from inside at level 1 and
    // from outside at level 0, and gives null for a level past its stack.
    expectCases(k_threads);
}

TEST(BaseThreads, GeneratorStatus)
{
    if (!hasGeneratorStatus())
        GTEST_SKIP() << "the core does not report generator states yet";
    expectCases(k_generators);
}
