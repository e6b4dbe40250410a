// Frames of a 3D world on OpenGL (headless: SDL_VIDEODRIVER=offscreen on llvmpipe): 1,000
// actors sharing one textured model of 512 triangles on a 40 x 25 grid, seen by a camera
// circling above it, so that part of the grid is always behind or beside the view. Reports
// frames per second, draw calls and drawn actors per frame; with clipping off every actor
// costs a draw call, with it on only those in view do.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include "graphics/Graphics.h"
#include "graphics/Model.h"
#include "graphics/ModelData.h"
#include "graphics/Renderer3d.h"
#include "graphics/World.h"
#include "graphics/gl/GlEngine.h"
#include "GlWindow.h"

namespace {

using namespace QvGraphics;

constexpr std::uint16_t kWidth = 640, kHeight = 480;
constexpr float kPi = std::numbers::pi_v<float>;

// A sphere of radius 1 in 16 stacks of 16 quads: 512 triangles, unwelded as the loader makes them.
std::shared_ptr<Model> sphere(IEngine& engine, const std::shared_ptr<ITexture>& texture) {
    constexpr int kStacks = 16, kSlices = 16;
    const auto point = [](int stack, int slice) {
        const float a = kPi * float(stack) / kStacks, b = 2 * kPi * float(slice) / kSlices;
        return ModelVertex{std::sin(a) * std::cos(b), std::cos(a), std::sin(a) * std::sin(b), 0, 0, 0,
                           float(slice) / kSlices, float(stack) / kStacks};
    };
    std::vector<ModelVertex> vertices;
    std::vector<ModelFace> faces;
    for (int i = 0; i < kStacks; ++i) {
        for (int j = 0; j < kSlices; ++j) {
            const ModelVertex q[4] = {point(i, j), point(i, j + 1), point(i + 1, j + 1), point(i + 1, j)};
            for (const auto& t : {std::array<int, 3>{0, 1, 2}, std::array<int, 3>{0, 2, 3}}) {
                ModelFace f;
                f.material = 0;
                for (int k = 0; k < 3; ++k) {
                    ModelVertex v = q[t[std::size_t(k)]];
                    v.nx = v.x, v.ny = v.y, v.nz = v.z;
                    f.indices[k] = std::uint16_t(vertices.size());
                    vertices.push_back(v);
                }
                faces.push_back(f);
            }
        }
    }
    std::vector<ModelDataMaterial> materials(1);
    materials[0].diffuse = 0xFFFFFFFF;
    materials[0].textureNames[0] = u"checker";
    ModelData data(std::move(vertices), std::move(faces), std::move(materials));
    return Model::create(engine, data, u"", [&](const std::u16string&) { return texture; });
}

std::shared_ptr<ITexture> checker(IEngine& engine) {
    auto texture = engine.createTexture(64, 64, FORMAT_ARGB);
    auto bits = texture->lock();
    for (std::uint32_t y = 0; y < 64; ++y)
        for (std::uint32_t x = 0; x < 64; ++x) {
            const Color c = ((x / 8 + y / 8) & 1) ? 0xFFE0C080 : 0xFF406080;
            std::memcpy(bits->pixelAt(x, y), &c, 4);
        }
    texture->unlock();
    return texture;
}

void BM_WorldOpenGl(benchmark::State& state) {
    const bool clipping = state.range(0) != 0;
    QvGraphicsBench::GlWindow gl(state, kWidth, kHeight, true);
    const auto& engine = gl.engine();
    if (!engine) return;
    {
        auto model = sphere(*engine, checker(*engine));
        World world;
        std::vector<std::shared_ptr<IActor>> actors;
        for (int i = 0; i < 1000; ++i) {
            auto actor = world.createActor(model);
            actor->setPosition({float(i % 40) * 4 - 78, 0, float(i / 40) * 4 - 48});
            actor->setClipping(clipping);
            actors.push_back(actor);
        }
        auto screen = getScreenCanvas();
        Renderer3d renderer(engine, screen->getTarget());
        const Matrix4 projection = perspectiveFovLH(kPi / 3, float(kWidth) / kHeight, 1.0f, 500.0f);
        std::vector<std::uint8_t> pixel;
        std::uint64_t drawCalls = 0, frames = 0;
        for (auto _ : state) {
            // The camera circles the grid's centre at a radius of 30, looking along its path.
            const float angle = float(frames++) * 0.01f;
            const Vector3 eye{30 * std::cos(angle), 12, 30 * std::sin(angle)};
            const Vector3 ahead{eye.x - 10 * std::sin(angle), 0, eye.z + 10 * std::cos(angle)};
            const Matrix4 view = lookAtLH(eye, ahead, {0, 1, 0});
            beginFrame();
            renderer.clear(0xFF203040);
            const auto calls = engine->getDrawCalls();
            renderer.drawWorld(world, view, projection);
            drawCalls += engine->getDrawCalls() - calls;
            presentScreen();
            engine->readBackBuffer(0, 0, 1, 1, pixel); // waits for the frame to be rasterised
        }
        state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
        state.counters["draw_calls_per_frame"] = double(drawCalls) / double(state.iterations());
    }
}
// Argument: clipping on (1) or off (0) for every actor.
BENCHMARK(BM_WorldOpenGl)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
