// Cost of the overlap test between mixed shapes of a screen-sized scene, as a game calls it
// thousands of times per frame: natively, and from scripts next to a trivial native function
// bound the same way, so that the test's own share of a script call shows.
#include "collision/ICircle.h"
#include "collision/ILine.h"
#include "collision/IPoint.h"
#include "collision/IRectangle.h"
#include "collision/Intersects.h"
#include "collision/LibCollision.h"
#include "collision/SuShape.h"
#include "io/Unicode.h"
#include "script/Binding.h"
#include "script/Output.h"
#include "script/ScriptObject.h"
#include "script/ScriptString.h"
#include "script/TableBuilder.h"
#include "script/Vm.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

using namespace QvCollision;

namespace {

constexpr int kShapes = 256;

// The constructor arguments of 256 shapes of all four kinds over a 640 x 480 screen.
struct ShapeArgs {
    int kind;
    int a, b, c, d;
};

std::vector<ShapeArgs> mixedArgs()
{
    std::mt19937 random(7);
    std::uniform_int_distribution<int> x(0, 639), y(0, 479), size(1, 64), kind(0, 3);
    std::vector<ShapeArgs> args;
    for (int i = 0; i < kShapes; ++i) {
        const int px = x(random), py = y(random), k = kind(random);
        const int s1 = size(random), s2 = size(random);
        switch (k) {
        case 0: args.push_back({0, px, py, 0, 0}); break;
        case 1: args.push_back({1, px, py, px + s1, py - s2}); break;
        case 2: args.push_back({2, px, py, s1, 0}); break;
        default: args.push_back({3, px, py, px + s1, py + s2});
        }
    }
    return args;
}

void NativeIntersectsMixed(benchmark::State& state)
{
    std::vector<std::shared_ptr<IShape>> shapes;
    for (const ShapeArgs& s : mixedArgs()) {
        switch (s.kind) {
        case 0: shapes.push_back(createPoint(s.a, s.b)); break;
        case 1: shapes.push_back(createLine(s.a, s.b, s.c, s.d)); break;
        case 2: shapes.push_back(createCircle(s.a, s.b, s.c)); break;
        default: shapes.push_back(createRectangle(s.a, s.b, s.c, s.d));
        }
    }
    size_t i = 0, j = 97;
    for (auto _ : state) {
        benchmark::DoNotOptimize(intersects(shapes[i].get(), shapes[j].get()));
        i = (i + 1) & (kShapes - 1);
        j = (j + 3) & (kShapes - 1);
    }
}
BENCHMARK(NativeIntersectsMixed);

// The trivial native functions: one with the same binding path and argument reading as
// intersects but no test; one without arguments for the bare call; and one that takes the two
// shapes through the binding's typed path for the common base.
SQInteger takeShapes(HSQUIRRELVM v)
{
    const bool ok = sq_gettop(v) >= 3 && Quorvantis::shapeArgument(v, 2) &&
                    Quorvantis::shapeArgument(v, 3);
    sq_pushbool(v, ok);
    return 1;
}

bool takeShapesByBase(Quorvantis::SuShape&, Quorvantis::SuShape&)
{
    return true;
}

bool takeNothing()
{
    return true;
}

const Quorvantis::Script::Member kBenchFunctions[] = {
    Quorvantis::Script::function<&takeShapes>("takeShapes"),
    Quorvantis::Script::function<&takeNothing>("takeNothing"),
    Quorvantis::Script::function<&takeShapesByBase>("takeShapesByBase"),
};

constexpr int kCalls = 1000000;

// One machine with the Collision library, the bench functions and the shapes, shared by the
// script benchmarks.
class ScriptScene {
public:
    ScriptScene()
    {
        Quorvantis::Script::setErrorReportDirectory(std::filesystem::temp_directory_path());
        m_vm = Quorvantis::Script::openMainMachine();
        m_libraries = std::make_unique<Quorvantis::LibraryList>(m_vm);
        m_libraries->load(Quorvantis::createCollisionLibrary());
        Quorvantis::Script::TableBuilder bench(m_vm);
        bench.addFunctions(kBenchFunctions);
        bench.storeInRoot("Bench");

        std::string text = "::shapes <- [";
        static const char* const kClasses[] = {"Point", "Line", "Circle", "Rectangle"};
        for (const ShapeArgs& s : mixedArgs()) {
            const int count = s.kind == 0 ? 2 : s.kind == 2 ? 3 : 4;
            const int values[] = {s.a, s.b, s.c, s.d};
            text += "Collision.";
            text += kClasses[s.kind];
            for (int k = 0; k < count; ++k) {
                text += k == 0 ? '(' : ',';
                text += std::to_string(values[k]);
            }
            text += "),";
        }
        text += "];";
        // The loops differ only in the function they call.
        text += R"(
            ::loops <- {
                empty = function(n) {
                    local s = ::shapes;
                    for (local i = 0, j = 97; i < n; ++i, j += 3) { s[i & 255]; s[j & 255]; }
                },
                takeNothing = function(n) {
                    local s = ::shapes, f = Bench.takeNothing;
                    for (local i = 0, j = 97; i < n; ++i, j += 3) { s[i & 255]; s[j & 255]; f(); }
                },
                takeShapes = function(n) {
                    local s = ::shapes, f = Bench.takeShapes;
                    for (local i = 0, j = 97; i < n; ++i, j += 3) f(s[i & 255], s[j & 255]);
                },
                takeShapesByBase = function(n) {
                    local s = ::shapes, f = Bench.takeShapesByBase;
                    for (local i = 0, j = 97; i < n; ++i, j += 3) f(s[i & 255], s[j & 255]);
                },
                intersects = function(n) {
                    local s = ::shapes, f = Collision.intersects;
                    for (local i = 0, j = 97; i < n; ++i, j += 3) f(s[i & 255], s[j & 255]);
                },
            };
        )";
        std::u16string error;
        if (!Quorvantis::Script::runText(m_vm, QvIO::utf8ToUtf16(text), &error))
            std::fprintf(stderr, "bench script failed: %s\n", QvIO::utf16ToUtf8(error).c_str());
    }
    ~ScriptScene()
    {
        m_libraries->unload();
        m_libraries.reset();
        Quorvantis::Script::closeMachine(m_vm);
    }

    // Calls ::loops[name](calls); false if the script failed.
    bool run(const char* name, int calls)
    {
        const SQInteger top = sq_gettop(m_vm);
        sq_pushroottable(m_vm);
        sq_pushstring(m_vm, _SC("loops"), -1);
        bool ok = SQ_SUCCEEDED(sq_get(m_vm, -2));
        if (ok) {
            Quorvantis::Script::pushUtf8(m_vm, name);
            ok = SQ_SUCCEEDED(sq_get(m_vm, -2));
        }
        if (ok) {
            sq_pushroottable(m_vm);
            sq_pushinteger(m_vm, calls);
            ok = SQ_SUCCEEDED(sq_call(m_vm, 2, SQFalse, SQTrue));
        }
        sq_settop(m_vm, top);
        return ok;
    }

private:
    HSQUIRRELVM m_vm = nullptr;
    std::unique_ptr<Quorvantis::LibraryList> m_libraries;
};

ScriptScene& scene()
{
    static ScriptScene instance;
    return instance;
}

// Each iteration is one million script-level calls.
void ScriptLoop(benchmark::State& state, const char* loop)
{
    ScriptScene& s = scene();
    for (auto _ : state) {
        if (!s.run(loop, kCalls)) {
            state.SkipWithError("script failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kCalls);
}
BENCHMARK_CAPTURE(ScriptLoop, EmptyLoop, "empty")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ScriptLoop, TrivialNativeNoArguments, "takeNothing")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ScriptLoop, TrivialNativeTwoShapes, "takeShapes")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ScriptLoop, TrivialNativeTwoShapesByBase, "takeShapesByBase")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ScriptLoop, CollisionIntersectsMixed, "intersects")->Unit(benchmark::kMillisecond);

} // namespace

