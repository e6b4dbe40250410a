// Where the time of `screen.drawImage(img, [x, y])` goes, per sprite, on the main thread:
// the script loop alone (positions and the array), the call of a native method with those
// arguments, argument reading (drawImage on a canvas that is not drawing), the canvas and
// renderer behind it (C++ on the null engine, and on OpenGL), and whole frames on OpenGL with
// nothing rasterised (zero-size sprites). CPU time of this thread, so other load matters little.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include "graphics/Canvas.h"
#include "graphics/CompositeDrawing.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "graphics/ImagePixels.h"
#include "graphics/LibGraphics.h"
#include "graphics/NullEngine.h"
#include "script/Library.h"
#include "script/ScriptString.h"
#include "script/Vm.h"

namespace {

using namespace QvGraphics;

constexpr int kSprites = 50000;

constexpr char16_t kScript[] = uR"(
    srand(42);
    bx <- array(50000);
    by <- array(50000);
    for (local i = 0; i < 50000; ++i) { bx[i] = rand() % 608; by[i] = rand() % 448; }
    screen <- Graphics.getScreenCanvas();
    idle <- Graphics.Canvas(32, 32);
    sprite <- Graphics.Canvas(32, 32);
    sprite.clear([255, 255, 255, 255]);
    frame <- 0;
    function loopOnly(n) {
        ++::frame;
        local dx = frame % 608, dy = (frame * 2) % 448;
        for (local i = 0; i < n; ++i) local p = [(bx[i] + dx) % 608, (by[i] + dy) % 448];
    }
    function callOnly(n) {
        ++::frame;
        local dx = frame % 608, dy = (frame * 2) % 448;
        for (local i = 0; i < n; ++i) screen.isReady(sprite, [(bx[i] + dx) % 608, (by[i] + dy) % 448]);
    }
    function drawSprites(canvas, n, zero) {
        ++::frame;
        local dx = frame % 608, dy = (frame * 2) % 448;
        if (zero) {
            for (local i = 0; i < n; ++i) {
                local x = (bx[i] + dx) % 608, y = (by[i] + dy) % 448;
                canvas.drawImage(sprite, [x, y, x, y]);
            }
        } else {
            for (local i = 0; i < n; ++i) canvas.drawImage(sprite, [(bx[i] + dx) % 608, (by[i] + dy) % 448]);
        }
    }
    // The peer workloads' other two calls: rectangles from a fresh array, text from strings.
    fill <- Graphics.Paint.FILL;
    colour <- [204, 255, 128, 51];
    strs <- array(50000);
    for (local i = 0; i < 50000; ++i) strs[i] = format("Player %04d: %d", i % 2000 + 1, ((i + 1) * 7919) % 100000);
    try { font <- Graphics.Font("DejaVu Sans", 12); } catch (e) { font <- null; }
    function drawShapes(canvas, n, text) {
        ++::frame;
        local dx = frame % 608, dy = (frame * 2) % 448;
        if (text) {
            for (local i = 0; i < n; ++i) canvas.drawText(font, strs[i], [(bx[i] + dx) % 560, (by[i] + dy) % 464]);
        } else {
            for (local i = 0; i < n; ++i) {
                local x = (bx[i] + dx) % 608, y = (by[i] + dy) % 448;
                canvas.drawRectangle([x, y, x + 32, y + 32], fill, colour);
            }
        }
    }
    function frameOf(n) {
        screen.begin();
        screen.clear([255, 0, 0, 0]);
        drawSprites(screen, n, true);
        screen.end();
        screen.getImageData(0, 0, 1, 1);
    }
)";

// A machine with the Graphics library on a hidden window and the script above.
struct Session {
    Session() {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
        window = SDL_CreateWindow("bench", 0, 0, 640, 480, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        vm = window ? Quorvantis::Script::openMainMachine() : nullptr;
        if (!vm) return;
        libraries = std::make_unique<Quorvantis::LibraryList>(vm);
        ready = libraries->load(Quorvantis::createGraphicsLibrary(window, 640, 480)) &&
                Quorvantis::Script::runText(vm, kScript);
    }
    ~Session() {
        if (libraries) libraries->unload();
        libraries.reset();
        if (vm) Quorvantis::Script::closeMachine(vm);
        if (window) SDL_DestroyWindow(window);
    }
    // Calls the root function `name` with an integer (and optionally a canvas first).
    void call(const char* name, const char* canvas = nullptr, bool zero = false) {
        sq_pushroottable(vm);
        Quorvantis::Script::pushUtf8(vm, name);
        sq_get(vm, -2);
        sq_pushroottable(vm);
        int args = 2;
        if (canvas) {
            Quorvantis::Script::pushUtf8(vm, canvas);
            sq_get(vm, -2);
            ++args;
        }
        sq_pushinteger(vm, kSprites);
        if (canvas) {
            sq_pushbool(vm, zero);
            ++args;
        }
        sq_call(vm, args, SQFalse, SQTrue);
        sq_pop(vm, 2);
    }

    SDL_Window* window = nullptr;
    HSQUIRRELVM vm = nullptr;
    std::unique_ptr<Quorvantis::LibraryList> libraries;
    bool ready = false;
};

Session& session() {
    static Session s;
    return s;
}

void run(benchmark::State& state, void (*body)(Session&)) {
    Session& s = session();
    if (!s.ready) {
        state.SkipWithError("no OpenGL 3.3 context or the Graphics library failed to load");
        return;
    }
    body(s); // warm-up
    for (auto _ : state) body(s);
    state.SetItemsProcessed(state.iterations() * kSprites);
}

void BM_ScriptLoop(benchmark::State& state) {
    run(state, [](Session& s) { s.call("loopOnly"); });
}
BENCHMARK(BM_ScriptLoop)->Unit(benchmark::kMillisecond);

void BM_NativeCall(benchmark::State& state) {
    run(state, [](Session& s) { s.call("callOnly"); });
}
BENCHMARK(BM_NativeCall)->Unit(benchmark::kMillisecond);

// drawImage on a canvas that is not drawing: every argument is read, nothing is queued.
void BM_ArgumentReading(benchmark::State& state) {
    run(state, [](Session& s) { s.call("drawSprites", "idle", false); });
}
BENCHMARK(BM_ArgumentReading)->Unit(benchmark::kMillisecond);

// The same with the zero-size frame's loop and four-number destinations: the script side of
// BM_ZeroSizeFrame, which the difference of the two leaves out.
void BM_ArgumentReadingZeroSize(benchmark::State& state) {
    run(state, [](Session& s) { s.call("drawSprites", "idle", true); });
}
BENCHMARK(BM_ArgumentReadingZeroSize)->Unit(benchmark::kMillisecond);

// The script side of the rects and text workloads on a canvas that is not drawing: the loop,
// the call and argument reading of drawRectangle([x, y, x + 32, y + 32], fill, colour) and of
// drawText(font, string, [x, y]).
void BM_ArgumentReadingShapes(benchmark::State& state) {
    if (state.range(0))
        run(state, [](Session& s) { s.call("drawShapes", "idle", true); });
    else
        run(state, [](Session& s) { s.call("drawShapes", "idle", false); });
}
BENCHMARK(BM_ArgumentReadingShapes)->ArgName("text")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The whole frame of zero-size sprites on OpenGL, read back.
void BM_ZeroSizeFrame(benchmark::State& state) {
    run(state, [](Session& s) { s.call("frameOf"); });
}
BENCHMARK(BM_ZeroSizeFrame)->Unit(benchmark::kMillisecond);

// The screen canvas's engine, for the C++ benchmarks' images.
IEngine& screenEngine() {
    return *getScreenCanvas()->getRenderer().getEngine();
}

// One frame of kSprites items on the screen canvas, at positions that move every frame as the
// script's do, read back so that the device's work is inside the measurement.
template <class DrawItem>
void screenFrame(DrawItem drawItem) {
    static const auto screen = getScreenCanvas();
    static int frame = 0;
    ++frame;
    const int dx = frame % 608, dy = (frame * 2) % 448;
    screen->begin();
    screen->clear(0xFF000000);
    for (int i = 0; i < kSprites; ++i) {
        const int x = ((i * 37) % 608 + dx) % 608, y = ((i * 53) % 448 + dy) % 448;
        drawItem(*screen, x, y);
    }
    screen->end();
    PixelBlock pixel;
    readPixels(*screen, 0, 0, 1, 1, pixel);
}

// What the script's frame of zero-size sprites costs below the script: the canvas, the
// renderer and OpenGL (vertex upload and the driver's vertex work; nothing is rasterised), the
// same calls as the script makes after reading its arguments, the frame read back likewise.
void BM_CanvasZeroSizeOpenGl(benchmark::State& state) {
    run(state, [](Session&) {
        static Image sprite(screenEngine().createTexture(32, 32, FORMAT_ARGB));
        screenFrame([](Canvas& screen, int x, int y) {
            screen.drawImage(&sprite, {Placement::STRETCH, x, y, x, y}, Rotation{}, nullptr, NORMAL, 0xFFFFFFFF);
        });
    });
}
BENCHMARK(BM_CanvasZeroSizeOpenGl)->Unit(benchmark::kMillisecond);

// The canvas and OpenGL for the peer workloads' other shapes, per item in CPU time of the
// calling thread (which runs the driver's vertex work; its rasteriser threads are left out):
// 4-pixel sprites scaled from a 32-pixel image, and filled translucent 32-pixel rectangles.
void BM_CanvasShapesOpenGl(benchmark::State& state) {
    const bool rects = state.range(0) != 0;
    run(state, rects ? +[](Session&) {
        screenFrame([](Canvas& screen, int x, int y) {
            drawRectangle(screen, x, y, x + 32, y + 32, PAINT_FILL, nullptr, NORMAL, 0xCCFF8033);
        });
    } : +[](Session&) {
        static Image sprite(screenEngine().createTexture(32, 32, FORMAT_ARGB));
        screenFrame([](Canvas& screen, int x, int y) {
            screen.drawImage(&sprite, {Placement::STRETCH, x, y, x + 4, y + 4}, Rotation{}, nullptr, NORMAL, 0xFFFFFFFF);
        });
    });
}
BENCHMARK(BM_CanvasShapesOpenGl)->ArgName("rects")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The canvas and renderer behind drawImage, from C++ on the null engine.
void BM_CanvasDrawImage(benchmark::State& state) {
    auto engine = std::make_shared<NullEngine>(640, 480);
    auto canvas = Canvas::create(engine, 640, 480);
    Image sprite(engine->createTexture(32, 32, FORMAT_ARGB));
    auto frame = [&] {
        canvas->begin();
        for (int i = 0; i < kSprites; ++i)
            canvas->drawImage(&sprite, {Placement::POSITION, (i * 37) % 608, (i * 53) % 448}, Rotation{}, nullptr,
                              NORMAL, 0xFFFFFFFF);
        canvas->end();
        engine->draws.clear(); // the null engine keeps a copy of every draw
    };
    frame();
    for (auto _ : state) frame();
    state.SetItemsProcessed(state.iterations() * kSprites);
}
BENCHMARK(BM_CanvasDrawImage)->Unit(benchmark::kMillisecond);

} // namespace
