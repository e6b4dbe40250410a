// A hidden window with the OpenGL engine, for the benchmarks that draw on it; with `graphics`
// the process-wide graphics context (screen canvas, presentation) runs on it as well. When
// either cannot be had the benchmark is skipped and the window is empty.
#pragma once

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <memory>

#include "graphics/Graphics.h"
#include "graphics/gl/GlEngine.h"

namespace QvGraphicsBench {

class GlWindow {
public:
    GlWindow(benchmark::State& state, std::uint16_t width, std::uint16_t height, bool graphics) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            state.SkipWithError("no SDL video");
            return;
        }
        window_ = SDL_CreateWindow("bench", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        engine_ = window_ ? QvGraphics::Gl::GlEngine::create(window_, width, height) : nullptr;
        graphics_ = engine_ && graphics && QvGraphics::startGraphics(engine_, nullptr, nullptr, nullptr, nullptr);
        if (!engine_ || graphics != graphics_) {
            state.SkipWithError("no OpenGL 3.3 context");
            engine_.reset();
        }
    }
    ~GlWindow() {
        if (graphics_) QvGraphics::stopGraphics();
        engine_.reset();
        if (window_) SDL_DestroyWindow(window_);
    }
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    // Empty when the benchmark was skipped.
    const std::shared_ptr<QvGraphics::Gl::GlEngine>& engine() const { return engine_; }

private:
    SDL_Window* window_ = nullptr;
    std::shared_ptr<QvGraphics::Gl::GlEngine> engine_;
    bool graphics_ = false;
};

} // namespace QvGraphicsBench
