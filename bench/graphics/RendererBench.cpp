// Throughput of the 2D renderer: frames of 10,000 textured 32x32 sprites from one texture,
// drawn on OpenGL (headless: SDL_VIDEODRIVER=offscreen on llvmpipe) and, for the CPU side
// alone, on the null engine. Reports sprites per second, draw calls per frame (the
// presentation quad not counted) and operator-new allocations per frame.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <vector>

#include "graphics/Graphics.h"
#include "graphics/NullEngine.h"
#include "graphics/gl/GlEngine.h"
#include "GlWindow.h"

// Heap allocations so far on this thread (AllocationCounter.cpp).
std::uint64_t allocationCount();

namespace {

using namespace QvGraphics;

constexpr int kSprites = 10000;
constexpr std::uint16_t kWidth = 640, kHeight = 480;

// Submits one frame of sprites: as the canvas does for images (quads: four corners in texels
// over shared indices), or as four-vertex fans, which the renderer unrolls into a list.
void submitFrame(Renderer2d& renderer, const std::shared_ptr<ITexture>& texture, float size = 32, bool quads = true) {
    for (int i = 0; i < kSprites; ++i) {
        const float x = float((i * 37) % (kWidth - 32)) - 0.5f, y = float((i * 53) % (kHeight - 32)) - 0.5f;
        if (quads) {
            const SpriteVertex2d v[4] = {{x, y, 0xFFFFFFFF, 0, 0},
                                         {x + size, y, 0xFFFFFFFF, 32, 0},
                                         {x + size, y + size, 0xFFFFFFFF, 32, 32},
                                         {x, y + size, 0xFFFFFFFF, 0, 32}};
            renderer.submitQuad(NORMAL, nullptr, texture, v);
        } else {
            const Vertex2d v[4] = {{x, y, 0, 0xFFFFFFFF, 0, 0},
                                   {x + size, y, 0, 0xFFFFFFFF, 1, 0},
                                   {x + size, y + size, 0, 0xFFFFFFFF, 1, 1},
                                   {x, y + size, 0, 0xFFFFFFFF, 0, 1}};
            renderer.submit(TRIANGLE_FAN, NORMAL, nullptr, texture, v, sizeof(v));
        }
    }
}

void BM_SpritesOpenGl(benchmark::State& state) {
    QvGraphicsBench::GlWindow gl(state, kWidth, kHeight, true);
    const auto& engine = gl.engine();
    if (!engine) return;
    {
        auto texture = engine->createTexture(32, 32, FORMAT_ARGB);
        auto screen = getScreenCanvas();
        std::vector<std::uint8_t> pixel;
        const float size = float(state.range(0));
        const bool quads = state.range(1) != 0;
        std::uint64_t drawCalls = 0, submitAllocations = 0, allocations = 0;
        // One warm-up frame grows the batch buffer and lets the driver build its programs.
        beginFrame();
        submitFrame(screen->getRenderer(), texture, size, quads);
        presentScreen();
        engine->readBackBuffer(0, 0, 1, 1, pixel);
        for (auto _ : state) {
            beginFrame();
            const auto calls = engine->getDrawCalls();
            const auto allocs = allocationCount();
            submitFrame(screen->getRenderer(), texture, size, quads);
            submitAllocations += allocationCount() - allocs;
            screen->getRenderer().flush();
            drawCalls += engine->getDrawCalls() - calls;
            presentScreen();
            allocations += allocationCount() - allocs;
            engine->readBackBuffer(0, 0, 1, 1, pixel); // waits for the frame to be rasterised
        }
        state.SetItemsProcessed(state.iterations() * kSprites);
        state.counters["draw_calls_per_frame"] = double(drawCalls) / double(state.iterations());
        state.counters["submit_allocs_per_frame"] = double(submitAllocations) / double(state.iterations());
        // Everything on this thread during the frame, GL driver calls included.
        state.counters["frame_allocs"] = double(allocations) / double(state.iterations());
    }
}
// Arguments: sprite edge in pixels (32 is the reference case, 8 shows how much is fill rate,
// 0 leaves the submission and the driver's vertex work), and quads (1) or fans (0).
BENCHMARK(BM_SpritesOpenGl)
    ->ArgNames({"edge", "quads"})
    ->ArgsProduct({{32, 8, 0}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
// The same in CPU time of this thread, without the rasteriser's threads: what a frame of
// zero-size sprites costs the caller.
BENCHMARK(BM_SpritesOpenGl)->Name("BM_SpritesOpenGlCallerCpu")->ArgNames({"edge", "quads"})->Args({0, 1})->Args({0, 0})->Unit(benchmark::kMillisecond);

void BM_SpritesSubmitOnly(benchmark::State& state) {
    auto engine = std::make_shared<NullEngine>(kWidth, kHeight);
    auto target = engine->createTarget(kWidth, kHeight, FORMAT_ARGB);
    auto texture = engine->createTexture(32, 32, FORMAT_ARGB);
    auto renderer = Renderer2d::create(engine, target);
    submitFrame(*renderer, texture);
    renderer->flush();
    engine->draws.clear();
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        const auto allocs = allocationCount();
        submitFrame(*renderer, texture);
        allocations += allocationCount() - allocs;
        renderer->flush();
        state.PauseTiming();
        engine->draws.clear(); // the null engine keeps a copy of every draw
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kSprites);
    state.counters["submit_allocs_per_frame"] = double(allocations) / double(state.iterations());
}
BENCHMARK(BM_SpritesSubmitOnly)->Unit(benchmark::kMicrosecond);

} // namespace
