// Cost of script-level calls into native code: one million calls of a trivial native
// function from a script loop, through the binding layer and, for comparison, as a bare
// native closure, plus bound methods (typed, with a wrapper argument, raw) and a property
// read. Figures are per million calls.
#include "script/Binding.h"
#include "script/ClassBinding.h"
#include "script/TableBuilder.h"
#include "script/Vm.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace Quorvantis::Script;

namespace {

int64_t increment(int64_t x) { return x + 1; }

SQInteger bareIncrement(HSQUIRRELVM v)
{
    SQInteger x = 0;
    sq_getinteger(v, 2, &x);
    sq_pushinteger(v, x + 1);
    return 1;
}

class ScCounter {
public:
    int64_t bump(int64_t x) { return x + m_step; }
    int64_t getStep() const { return m_step; }
    // Shaped like a typed sprite draw: an instance, a float and an integer.
    int64_t place(const ScCounter& other, double x, int64_t y) { return y + other.m_step + (x > 0 ? 1 : 0); }
    // A raw method, as the drawing methods are: it reads its own arguments.
    SQInteger rawBump(HSQUIRRELVM v)
    {
        SQInteger x = 0;
        sq_getinteger(v, 2, &x);
        sq_pushinteger(v, x + m_step);
        return 1;
    }

private:
    int64_t m_step = 1;
};

const Member kCounterMembers[] = {
    constructor<ScCounter>(),
    method<&ScCounter::bump>("bump"),
    method<&ScCounter::place>("place"),
    method<&ScCounter::rawBump>("rawBump"),
    getter<&ScCounter::getStep>("step"),
};

const Member kFunctions[] = {
    function<&increment>("inc"),
    function<&increment>("incChecked", "i"),
};

class Machine {
public:
    Machine()
    {
        m_vm = openMainMachine();
        TableBuilder table(m_vm);
        table.addClass(classSpec<ScCounter>("Counter", kCounterMembers));
        table.addFunctions(kFunctions);
        table.storeInRoot("B");
        sq_pushroottable(m_vm);
        sq_pushstring(m_vm, _SC("bareInc"), -1);
        sq_newclosure(m_vm, bareIncrement, 0);
        sq_newslot(m_vm, -3, SQFalse);
        sq_poptop(m_vm);
    }
    ~Machine() { closeMachine(m_vm); }
    HSQUIRRELVM vm() const { return m_vm; }

private:
    HSQUIRRELVM m_vm;
};

void runLoop(benchmark::State& state, const char16_t* body)
{
    Machine machine;
    const std::u16string text = std::u16string(u"local f = ") + body +
                                u"; local x = 0; for (local i = 0; i < 1000000; ++i) x = f(x);";
    for (auto _ : state) {
        if (!runText(machine.vm(), text)) {
            state.SkipWithError("script failed");
            break;
        }
    }
}

void BM_BoundFunction(benchmark::State& state) { runLoop(state, u"B.inc"); }
void BM_PatternCheckedFunction(benchmark::State& state) { runLoop(state, u"B.incChecked"); }
void BM_BareNativeClosure(benchmark::State& state) { runLoop(state, u"bareInc"); }
void BM_ScriptFunction(benchmark::State& state) { runLoop(state, u"function(x) { return x + 1; }"); }
void BM_BoundMethod(benchmark::State& state)
{
    runLoop(state, u"(function() { local c = B.Counter(); return function(x) { return c.bump(x); }; })()");
}
void BM_BoundMethodWrapperArgument(benchmark::State& state)
{
    runLoop(state, u"(function() { local c = B.Counter(); return function(x) { return c.place(c, 0.5, x); }; })()");
}
void BM_RawMethod(benchmark::State& state)
{
    runLoop(state, u"(function() { local c = B.Counter(); return function(x) { return c.rawBump(x); }; })()");
}
void BM_PropertyRead(benchmark::State& state)
{
    runLoop(state, u"(function() { local c = B.Counter(); return function(x) { return x + c.step; }; })()");
}

} // namespace

BENCHMARK(BM_BoundFunction)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PatternCheckedFunction)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareNativeClosure)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScriptFunction)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoundMethod)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoundMethodWrapperArgument)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawMethod)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PropertyRead)->Unit(benchmark::kMillisecond);
