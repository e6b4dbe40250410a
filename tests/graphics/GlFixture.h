// A hidden SDL window with an OpenGL engine on it, and helpers to draw 2D quads and read
// pixels back. Fails (never skips) when no OpenGL 3.3 context can be made.
#pragma once

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "graphics/ImagePixels.h"
#include "graphics/Renderer2d.h"
#include "graphics/gl/GlEngine.h"

#include <epoxy/gl.h>

namespace QvGraphicsTest {

using namespace QvGraphics;

// One window for the whole run: shutting SDL's video down unloads the GL driver, whose
// process-lifetime allocations then show up as leaks of an unknown module. Null when SDL
// cannot open an OpenGL window.
inline SDL_Window* sharedWindow() {
    static SDL_Window* shared = nullptr;
    if (!shared && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0)
        shared = SDL_CreateWindow("graphics test", 0, 0, 96, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    return shared;
}

class GlFixture : public ::testing::Test {
protected:
    static constexpr std::uint16_t kWidth = 96;
    static constexpr std::uint16_t kHeight = 64;

    void SetUp() override { open(Gl::GlEngine::Options{}); }
    void TearDown() override { engine.reset(); }

    void open(Gl::GlEngine::Options options) {
        window = sharedWindow();
        ASSERT_NE(window, nullptr) << "no OpenGL window: " << SDL_GetError();
        engine = Gl::GlEngine::create(window, kWidth, kHeight, options);
        ASSERT_NE(engine, nullptr) << "no OpenGL 3.3 core context (run with SDL_VIDEODRIVER=offscreen on Mesa)";
    }

    // Four 2D vertices of a w x h rectangle at (x, y), already shifted by -0.5 like every 2D
    // producer does, as a fan.
    static std::vector<Vertex2d> quad(float x, float y, float w, float h, Color color, float u0 = 0, float v0 = 0,
                                      float u1 = 1, float v1 = 1) {
        return {
            {x - 0.5f, y - 0.5f, 0, color, u0, v0},
            {x + w - 0.5f, y - 0.5f, 0, color, u1, v0},
            {x + w - 0.5f, y + h - 0.5f, 0, color, u1, v1},
            {x - 0.5f, y + h - 0.5f, 0, color, u0, v1},
        };
    }

    // Draws a quad through a renderer on `target` (empty: the back buffer) and flushes.
    bool draw(const std::shared_ptr<ITarget>& target, const std::vector<Vertex2d>& v, int blend,
              const std::shared_ptr<ITexture>& texture = nullptr, const std::shared_ptr<IEffect2d>& effect = nullptr) {
        auto renderer = Renderer2d::create(engine, target);
        if (!renderer) return false;
        return renderer->submit(TRIANGLE_FAN, blend, effect, texture, v.data(), v.size() * sizeof(Vertex2d)) &&
               renderer->flush();
    }

    Color backPixel(std::uint16_t x, std::uint16_t y) {
        std::vector<std::uint8_t> p;
        if (!engine->readBackBuffer(x, y, 1, 1, p)) return 0xDEADBEEF;
        return makeColor(p[3], p[2], p[1], p[0]);
    }

    // What the window shows, top row first, alpha forced to 1 (the window's alpha is the
    // driver's business).
    std::vector<Color> windowPixels() {
        std::vector<Color> bottomUp(std::size_t(kWidth) * kHeight), out(bottomUp.size());
        GLint bound = 0;
        glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &bound);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glReadPixels(0, 0, kWidth, kHeight, GL_BGRA, GL_UNSIGNED_BYTE, bottomUp.data());
        glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(bound));
        for (std::size_t y = 0; y < kHeight; ++y)
            for (std::size_t x = 0; x < kWidth; ++x) out[y * kWidth + x] = bottomUp[(kHeight - 1 - y) * kWidth + x] | 0xFF000000u;
        return out;
    }

    // The back buffer, top row first.
    std::vector<Color> backPixels() {
        std::vector<std::uint8_t> p;
        std::vector<Color> out(std::size_t(kWidth) * kHeight, 0xDEADBEEF);
        if (engine->readBackBuffer(0, 0, kWidth, kHeight, p)) std::memcpy(out.data(), p.data(), p.size());
        return out;
    }

    // A texture filled with one colour (BGRA writes through lock).
    std::shared_ptr<ITexture> solidTexture(std::uint16_t w, std::uint16_t h, Color c) {
        auto t = engine->createTexture(w, h, FORMAT_ARGB);
        if (!t) return nullptr;
        auto b = t->lock();
        for (std::uint32_t y = 0; y < b->getHeight(); ++y)
            for (std::uint32_t x = 0; x < b->getWidth(); ++x) std::memcpy(b->pixelAt(x, y), &c, 4);
        t->unlock();
        return t;
    }

    SDL_Window* window = nullptr;
    std::shared_ptr<Gl::GlEngine> engine;
};

// One pixel of an image read through its texture; 0xDEADBEEF when it cannot be read.
inline Color pixelOf(const IImage& image, std::uint16_t x, std::uint16_t y) {
    PixelBlock block;
    if (!readPixels(image, x, y, 1, 1, block)) return 0xDEADBEEF;
    Color c;
    std::memcpy(&c, block.bytes.data(), 4);
    return c;
}

// Channel-wise comparison with a tolerance for rounding in sampling and blending.
inline ::testing::AssertionResult near(Color actual, Color expected, int tolerance) {
    for (int shift = 0; shift < 32; shift += 8) {
        const int a = int((actual >> shift) & 0xFF), e = int((expected >> shift) & 0xFF);
        if (std::abs(a - e) > tolerance) {
            char text[96];
            std::snprintf(text, sizeof(text), "got 0x%08X, expected 0x%08X (+-%d)", actual, expected, tolerance);
            return ::testing::AssertionFailure() << text;
        }
    }
    return ::testing::AssertionSuccess();
}

} // namespace QvGraphicsTest
