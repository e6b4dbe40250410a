// Text costs behind the peer "text" workload: rasterising the glyphs of its first frame (a new
// 12 px font, the characters of "Player %04d: %d"), and drawing a frame of 2,000 such strings
// once the glyphs are in the atlas. On OpenGL (headless: SDL_VIDEODRIVER=offscreen, llvmpipe).
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "graphics/gl/GlEngine.h"
#include "GlWindow.h"

namespace {

using namespace QvGraphics;

constexpr int kStrings = 2000;
constexpr std::uint16_t kWidth = 640, kHeight = 480;

std::vector<std::u16string> workloadStrings() {
    std::vector<std::u16string> strings;
    for (int i = 1; i <= kStrings; ++i) {
        const std::string s = "Player " + std::string(4 - std::min<std::size_t>(4, std::to_string(i).size()), '0') +
                               std::to_string(i) + ": " + std::to_string((i * 7919) % 100000);
        strings.emplace_back(s.begin(), s.end());
    }
    return strings;
}

void BM_RasteriseFirstFrameGlyphs(benchmark::State& state) {
    QvGraphicsBench::GlWindow gl(state, kWidth, kHeight, false);
    const auto& engine = gl.engine();
    if (!engine) return;
    const std::u16string characters = u"Player 0123456789:";
    for (auto _ : state) {
        auto font = Font::create(engine, u"DejaVu Sans", 12, false, false);
        GlyphSet set;
        for (char16_t c : characters) font->getGlyphs(c, set);
        benchmark::DoNotOptimize(set.advanceX);
    }
    state.counters["glyphs"] = double(characters.size());
}
BENCHMARK(BM_RasteriseFirstFrameGlyphs)->Unit(benchmark::kMillisecond);

// The same glyphs into a font made outside the timing: rendering, averaging and atlas upload.
void BM_RasteriseGlyphsOnly(benchmark::State& state) {
    QvGraphicsBench::GlWindow gl(state, kWidth, kHeight, false);
    const auto& engine = gl.engine();
    if (!engine) return;
    const std::u16string characters = u"Player 0123456789:";
    for (auto _ : state) {
        state.PauseTiming();
        auto font = Font::create(engine, u"DejaVu Sans", 12, false, false);
        state.ResumeTiming();
        GlyphSet set;
        for (char16_t c : characters) font->getGlyphs(c, set);
        benchmark::DoNotOptimize(set.advanceX);
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(characters.size()));
}
BENCHMARK(BM_RasteriseGlyphsOnly)->Unit(benchmark::kMicrosecond);

void BM_DrawTextFrame(benchmark::State& state) {
    QvGraphicsBench::GlWindow gl(state, kWidth, kHeight, true);
    const auto& engine = gl.engine();
    if (!engine) return;
    {
        auto font = Font::create(engine, u"DejaVu Sans", 12, false, false);
        auto screen = getScreenCanvas();
        const auto strings = workloadStrings();
        std::vector<std::uint8_t> pixel;
        auto frame = [&](int f) {
            screen->begin();
            for (int i = 0; i < kStrings; ++i) {
                const Placement at{Placement::POSITION, (i * 37 + f) % 560, (i * 53 + 2 * f) % 464};
                screen->drawText(font.get(), strings[std::size_t(i)], at, 0xFFFFFFFF, 0xFF000000);
            }
            screen->end();
        };
        frame(0);
        int f = 1;
        for (auto _ : state) {
            beginFrame();
            frame(f++);
            presentScreen();
            engine->readBackBuffer(0, 0, 1, 1, pixel);
        }
        state.SetItemsProcessed(state.iterations() * kStrings);
    }
}
BENCHMARK(BM_DrawTextFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
// The same in CPU time of this thread, without the rasteriser's threads: what the frame costs
// the caller (the canvas's text path, batching and the driver's vertex work).
BENCHMARK(BM_DrawTextFrame)->Name("BM_DrawTextFrameCallerCpu")->Unit(benchmark::kMillisecond);
// The same in CPU time of the whole process, the rasteriser's threads included: what the frame
// costs the machine, which other load on it changes less than the wall time.
BENCHMARK(BM_DrawTextFrame)->Name("BM_DrawTextFrameProcessCpu")->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

} // namespace
