// The OpenGL engine read back pixel by pixel: blend equations, top-left origin on targets
// and the back buffer, lock/unlock, over-allocated textures, buffers, culling and backups.
#include "GlFixture.h"

#include <epoxy/gl.h>

#include "graphics/Canvas.h"
#include "graphics/Context.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"

#include <cmath>
#include <functional>

using namespace QvGraphics;
using namespace QvGraphicsTest;

namespace {

// Colour through a program that reads format-1 and format-2 vertices without a texture.
constexpr const char* kFlatProgram = R"(
#ifdef QV_VERTEX_SHADER
in vec3 aPosition;
in vec4 aColor;
out vec4 vColor;
uniform vec2 vSize;
void main() { gl_Position = vec4(((aPosition.xy + 0.5) / vSize) * 2.0 - 1.0, 0.0, 1.0); vColor = aColor; }
#endif
#ifdef QV_FRAGMENT_SHADER
in vec4 vColor;
out vec4 oColor;
uniform vec4 cTint;
void main() { oColor = vColor * cTint; }
#endif
)";

// Positions through a row-vector matrix, the convention setMatrix documents.
constexpr const char* kMatrixProgram = R"(
#ifdef QV_VERTEX_SHADER
in vec3 aPosition;
uniform mat4 mTransform;
void main() { gl_Position = vec4(aPosition, 1.0) * mTransform; }
#endif
#ifdef QV_FRAGMENT_SHADER
out vec4 oColor;
uniform vec4 cColor;
void main() { oColor = cColor; }
#endif
)";

// Three floats followed by a 32-bit colour. The tests hand arrays of it straight to append on
// PositionColor buffers as raw bytes, so they rely on this layout matching that format's stride.
struct FlatVertex {
    float x, y, z;
    Color color;
};

// Makes the back buffer black and current, unblended, with `vb` and `ib` to draw from.
void onClearedBackBuffer(IEngine& engine, const std::shared_ptr<IVertexBuffer>& vb, const std::shared_ptr<IIndexBuffer>& ib) {
    // The target is reset first so the clear below lands on the back buffer and not on a target
    // left current by earlier steps.
    engine.setTarget(nullptr);
    // With no blending, drawn pixels replace the black exactly, so callers can compare whole
    // colours with no tolerance.
    engine.setBlendMode(NONE);
    engine.clear(0xFF000000);
    engine.setVertexBuffer(vb);
    engine.setIndexBuffer(ib);
}

} // namespace

using GlEngineTest = GlFixture;

// Each factory answers a zero or unknown argument with nullptr: a zero width, a zero height, a
// vertex format of 0, an index storage of 0, and source text that does not compile. A fresh engine
// has no vertex buffer, so a draw fails instead of reading nothing.
TEST_F(GlEngineTest, ReportsItsApiAndRefusesBadArguments) {
    auto caps = engine->getCaps();
    EXPECT_EQ(caps->getApiName(), "OpenGL 3.3");
    EXPECT_EQ(caps->getShaderLanguage(), "GLSL");
    EXPECT_GE(caps->getMaxTextureWidth(), 2048);
    EXPECT_EQ(engine->createTexture(0, 4, FORMAT_ARGB), nullptr);
    EXPECT_EQ(engine->createTarget(4, 0, FORMAT_ARGB), nullptr);
    EXPECT_EQ(engine->createVertexBuffer(0, STORAGE_CLIENT), nullptr);
    EXPECT_EQ(engine->createIndexBuffer(INDEX_16, 0), nullptr);
    EXPECT_EQ(engine->createShader("this is not GLSL", 16), nullptr);
    EXPECT_FALSE(engine->drawPrimitive(TRIANGLE_LIST, 1, 0)); // no vertex buffer
}

// Out-of-range values (0, 6, 3) return false and leave the stored mode alone. For example, the
// blend mode still reads ADD after 6 is refused.
TEST_F(GlEngineTest, ModesAcceptOnlyKnownValues) {
    EXPECT_FALSE(engine->setScreenMode(0));
    EXPECT_TRUE(engine->setScreenMode(WINDOW));
    EXPECT_EQ(engine->getScreenMode(), WINDOW);
    EXPECT_TRUE(engine->setBlendMode(ADD));
    EXPECT_FALSE(engine->setBlendMode(6));
    EXPECT_EQ(engine->getBlendMode(), ADD);
    EXPECT_FALSE(engine->setCullMode(3));
    EXPECT_TRUE(engine->setCullMode(CULL_CW));
    EXPECT_EQ(engine->getCullMode(), CULL_CW);
}

// setScreenMode accepts FULL at once but leaves the window as it is. Only the following beginScene
// adds or removes the fullscreen flag, which is checked straight on the SDL window.
TEST_F(GlEngineTest, ScreenModeSwitchWaitsForBeginScene) {
    EXPECT_TRUE(engine->setScreenMode(FULL));
    EXPECT_EQ(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
    engine->beginScene();
    EXPECT_EQ(engine->getScreenMode(), FULL);
    EXPECT_NE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
    // Switching back follows the same rule: nothing changes on the window until the next
    // beginScene.
    EXPECT_TRUE(engine->setScreenMode(WINDOW));
    engine->beginScene();
    EXPECT_EQ(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
    // The back buffer keeps the configured size whatever the mode.
    EXPECT_EQ(engine->getBackBufferWidth(), kWidth);
    EXPECT_TRUE(engine->present());
}

// Setting the same target twice is accepted. The viewport follows the target's 16x8 size, and a
// null target brings back the 96x64 back buffer.
TEST_F(GlEngineTest, SetTargetSetsTheViewportAndEmptyRestoresTheBackBuffer) {
    auto target = engine->createTarget(16, 8, FORMAT_ARGB);
    ASSERT_TRUE(target);
    EXPECT_TRUE(engine->setTarget(target));
    EXPECT_EQ(engine->getTargetWidth(), 16);
    EXPECT_EQ(engine->getTargetHeight(), 8);
    EXPECT_TRUE(engine->setTarget(target));
    EXPECT_TRUE(engine->setTarget(nullptr));
    EXPECT_EQ(engine->getTargetWidth(), kWidth);
    EXPECT_EQ(engine->getTargetHeight(), kHeight);
}

// Every blend mode, for a vertex colour alone, a translucent texel under a vertex colour, and
// an effect's program: each source's own colour and alpha go into the mode's equation.
TEST_F(GlEngineTest, BlendModesFollowTheirEquations) {
    // makeColor takes alpha, red, green, blue. Here the destination is alpha 128, red 64, green
    // 128, blue 192, and the vertex colour is alpha 64, red 200, green 100, blue 40.
    const Color dst = makeColor(128, 64, 128, 192);
    const Color src = makeColor(64, 200, 100, 40);
    const Color texel = makeColor(160, 255, 96, 200);
    // Turns the byte at `shift` into 0..1, e.g. f(dst, 8) = 128/255 ≈ 0.502.
    auto f = [](Color c, int shift) { return double((c >> shift) & 0xFF) / 255.0; };
    auto texture = engine->createTexture(4, 4, FORMAT_ARGB);
    {
        auto b = texture->lock();
        for (std::uint32_t y = 0; y < 4; ++y)
            for (std::uint32_t x = 0; x < 4; ++x) std::memcpy(b->pixelAt(x, y), &texel, 4);
    }
    texture->unlock();
    struct Source {
        const char* name;
        std::shared_ptr<ITexture> texture;
        std::shared_ptr<IEffect2d> effect;
        std::function<double(int shift)> value; // a channel (shift 0, 8, 16) or alpha (24), 0 to 1
    };
    // Each source's value gives what the engine should feed into the blend. The texel is modulated
    // by the vertex colour channel by channel, alpha included (64/255 × 160/255 ≈ 0.157). The
    // effect case assumes the program inverts each colour channel and keeps alpha.
    const Source sources[] = {
        {"vertex colour", nullptr, nullptr, [&](int shift) { return f(src, shift); }},
        {"texel under a vertex colour", texture, nullptr, [&](int shift) { return f(src, shift) * f(texel, shift); }},
        {"negative effect", nullptr, createNegaEffect(),
         [&](int shift) { return shift == 24 ? f(src, 24) : 1.0 - f(src, shift); }},
    };
    // color(s, d, sa) and alpha(sa, da) restate each mode on 0..1 values. COLORCOPY keeps the
    // destination's alpha, and ALPHACOPY keeps the destination's colour while writing the source's
    // alpha.
    struct Case {
        int mode;
        double (*color)(double s, double d, double sa);
        double (*alpha)(double sa, double da);
    };
    const Case cases[] = {
        {NONE, [](double s, double, double) { return s; }, [](double sa, double) { return sa; }},
        {NORMAL, [](double s, double d, double sa) { return s * sa + d * (1 - sa); }, [](double sa, double da) { return sa + da * (1 - sa); }},
        {ADD, [](double s, double d, double sa) { return s * sa + d; }, [](double sa, double da) { return sa + da * (1 - sa); }},
        {SUB, [](double s, double d, double sa) { return d - s * sa; }, [](double sa, double da) { return sa + da * (1 - sa); }},
        {COLORCOPY, [](double s, double d, double sa) { return s * sa + d * (1 - sa); }, [](double, double da) { return da; }},
        {ALPHACOPY, [](double, double d, double) { return d; }, [](double sa, double) { return sa; }},
    };
    for (const auto& source : sources) {
        SCOPED_TRACE(source.name);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.mode);
            engine->setTarget(nullptr);
            engine->clear(dst);
            // quad(4, 4, 8, 8) covers pixels 4..11 on both axes. (7, 7) is inside it and (2, 2) is
            // outside.
            ASSERT_TRUE(draw(nullptr, quad(4, 4, 8, 8, src), c.mode, source.texture, source.effect));
            const double sa = source.value(24);
            auto channel = [&](int shift) {
                const double v = c.color(source.value(shift), f(dst, shift), sa);
                // Values are clamped to 0..1 before scaling, as the framebuffer does, since ADD
                // can exceed 1 and SUB can drop below 0. Worked NORMAL red for the vertex colour:
                // 200×64/255 + 64×191/255 ≈ 50.2 + 47.9 = 98.
                return Color(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)) << shift;
            };
            // Worked NORMAL alpha: 64 + 128×(1 − 64/255) ≈ 64 + 95.9, which rounds to 160.
            const Color alpha = Color(std::lround(std::clamp(c.alpha(sa, f(dst, 24)), 0.0, 1.0) * 255.0)) << 24;
            // A tolerance of one step per channel absorbs rounding in sampling and blending.
            EXPECT_TRUE(near(backPixel(7, 7), alpha | channel(16) | channel(8) | channel(0), 1));
            // The cleared colour outside the quad must stay untouched in every mode.
            EXPECT_EQ(backPixel(2, 2), dst);
        }
    }
}

// A 32x32 image of unique texels drawn 1:1 lands texel for pixel: no blur, no shifted row or column.
TEST_F(GlEngineTest, ImagesLandTexelForPixel) {
    // Red and green step by 8 with x and y (0..248), so every texel of the 32x32 image is
    // distinct. Blue alternates 0 and 255 like a checkerboard, so any blur between neighbours
    // shows up in that channel.
    auto texture = engine->createTexture(32, 32, FORMAT_ARGB);
    auto b = texture->lock();
    auto texel = [](std::uint32_t x, std::uint32_t y) {
        return makeColor(255, std::uint8_t(x * 8), std::uint8_t(y * 8), ((x + y) & 1) ? 255 : 0);
    };
    for (std::uint32_t y = 0; y < 32; ++y)
        for (std::uint32_t x = 0; x < 32; ++x) {
            const Color c = texel(x, y);
            std::memcpy(b->pixelAt(x, y), &c, 4);
        }
    texture->unlock();
    const Color background = makeColor(255, 1, 2, 3);
    // Drawing only the top 16 rows checks that toV(16) picks exactly rows 0..15 of the texture.
    for (std::uint16_t rows : {16, 32}) {
        SCOPED_TRACE(rows);
        engine->setTarget(nullptr);
        engine->clear(background);
        // Corners (9.5, 19.5) and (41.5, 19.5 + rows) after the half-pixel shift.
        ASSERT_TRUE(draw(nullptr, quad(10, 20, 32, rows, 0xFFFFFFFF, 0, 0, texture->toU(32), texture->toV(rows)), NONE, texture));
        std::vector<std::uint8_t> pixels;
        // The whole back buffer is read as BGRA bytes, top row first, so every pixel outside the
        // quad is checked as well.
        ASSERT_TRUE(engine->readBackBuffer(0, 0, kWidth, kHeight, pixels));
        int wrong = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const bool inside = x >= 10 && x < 42 && y >= 20 && y < 20 + rows;
                const Color expected = inside ? texel(std::uint32_t(x - 10), std::uint32_t(y - 20)) : background;
                Color got;
                std::memcpy(&got, &pixels[(std::size_t(y) * kWidth + std::size_t(x)) * 4], 4);
                // Only the first five mismatches are reported, but all of them are counted.
                if (got != expected && wrong++ < 5) ADD_FAILURE() << "pixel " << x << "," << y << " is " << std::hex << got;
            }
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(GlEngineTest, TargetsKeepTheTopLeftOriginWhenDrawnAgain) {
    auto target = engine->createTarget(16, 8, FORMAT_ARGB);
    // Blue is 0xFF0000FF and red is 0xFFFF0000. The red quad fills the target's top-left 4x2
    // pixels.
    const Color blue = 0xFF0000FF, red = 0xFFFF0000;
    engine->setTarget(target);
    engine->clear(blue);
    ASSERT_TRUE(draw(target, quad(0, 0, 4, 2, red), NONE));

    // Locking reads top-down BGRA rows.
    auto texture = target->getTexture();
    auto b = texture->lock();
    ASSERT_TRUE(b);
    // In BGRA bytes, index 2 is red and index 0 is blue. So (0, 0) reading red with no blue shows
    // that row 0 is the top.
    EXPECT_EQ(b->pixelAt(0, 0)[2], 255); // red byte of the top-left pixel
    EXPECT_EQ(b->pixelAt(0, 0)[0], 0);
    EXPECT_EQ(b->pixelAt(0, 7)[0], 255); // bottom row is blue
    texture->unlock();

    engine->setTarget(nullptr);
    engine->clear(0xFF000000);
    // The 16x8 target is drawn 1:1 at (20, 10). Its red corner must cover x 20..23 and y 10..11 of
    // the back buffer. An upside-down texture would put the red at rows 16..17 instead.
    ASSERT_TRUE(draw(nullptr, quad(20, 10, 16, 8, 0xFFFFFFFF), NONE, texture));
    EXPECT_EQ(backPixel(20, 10), red);
    EXPECT_EQ(backPixel(23, 11), red);
    EXPECT_EQ(backPixel(24, 10), blue);
    EXPECT_EQ(backPixel(20, 12), blue);
    EXPECT_EQ(backPixel(20, 17), blue);
    // Row 18 lies just below the 8 drawn rows, so it keeps the black clear.
    EXPECT_EQ(backPixel(20, 18), 0xFF000000u);
}

TEST_F(GlEngineTest, LockedEditsReachTheTarget) {
    auto target = engine->createTarget(16, 8, FORMAT_ARGB);
    engine->setTarget(target);
    engine->clear(0xFF0000FF);
    auto texture = target->getTexture();
    auto b = texture->lock();
    // The bytes are in the order the lock exposes: blue, green, red, alpha.
    const std::uint8_t green[4] = {0, 255, 0, 255}; // blue, green, red, alpha
    std::memcpy(b->pixelAt(3, 1), green, 4);
    // A pitch of 16 × 4 = 64 bytes means the 16-pixel rows are not padded.
    EXPECT_EQ(b->getPitch(), 16u * 4u);
    texture->unlock();
    engine->setTarget(nullptr);
    // Texel (3, 1) must land on pixel (23, 11), since the texture is drawn at (20, 10). Its
    // neighbour (24, 11) keeps the cleared blue.
    ASSERT_TRUE(draw(nullptr, quad(20, 10, 16, 8, 0xFFFFFFFF), NONE, texture));
    EXPECT_EQ(backPixel(23, 11), 0xFF00FF00u);
    EXPECT_EQ(backPixel(24, 11), 0xFF0000FFu);
    // The target still takes drawing after the write-back.
    ASSERT_TRUE(draw(target, quad(0, 0, 1, 1, 0xFFFF0000), NONE));
    b = texture->lock();
    EXPECT_EQ(b->pixelAt(0, 0)[2], 255);
    EXPECT_EQ(b->pixelAt(3, 1)[1], 255);
    texture->unlock();
}

TEST_F(GlEngineTest, BackupSurvivesADeviceReset) {
    auto kept = engine->createTarget(8, 8, FORMAT_ARGB);
    auto other = engine->createTarget(8, 8, FORMAT_ARGB);
    engine->setTarget(kept);
    engine->clear(0xFF00FF00);
    // Only `kept` is backed up, and it holds green. `other` is cleared red but has no backup.
    EXPECT_TRUE(kept->backup());
    engine->setTarget(other);
    engine->clear(0xFFFF0000);
    // After the reset, `kept` must come back from its backup with green at byte 1. For `other`,
    // only the test below can rely on it working.
    engine->resetDevice();

    auto b = kept->getTexture()->lock();
    EXPECT_EQ(b->pixelAt(5, 5)[1], 255);
    kept->getTexture()->unlock();
    // Without a backup the contents are undefined, but the target still works.
    EXPECT_TRUE(engine->setTarget(other));
    engine->clear(0xFFFFFF00);
    b = other->getTexture()->lock();
    EXPECT_EQ(b->pixelAt(0, 0)[2], 255);
    EXPECT_EQ(b->pixelAt(0, 0)[1], 255);
    other->getTexture()->unlock();
    // Dropping an existing backup reports success.
    EXPECT_TRUE(kept->clearBackup());
}

TEST_F(GlEngineTest, BuffersDrawFromClientMemoryAndDeviceStorage) {
    auto shader = engine->createShader(kFlatProgram, std::strlen(kFlatProgram));
    ASSERT_TRUE(shader);
    EXPECT_TRUE(shader->setVector2(u"vSize", {float(kWidth), float(kHeight)}));
    EXPECT_TRUE(shader->setColor(u"cTint", 0xFFFFFFFF));
    EXPECT_FALSE(shader->setFloat(u"noSuchParameter", 1.0f));
    // With the program's +0.5 shift, corners 9.5 and 19.5 become pixel edges 10 and 20. The square
    // then covers pixels 10..19, which is why (19, 19) is red and (20, 19) is black.
    const FlatVertex v[4] = {{9.5f, 9.5f, 0, 0xFFFF0000}, {19.5f, 9.5f, 0, 0xFFFF0000},
                             {19.5f, 19.5f, 0, 0xFFFF0000}, {9.5f, 19.5f, 0, 0xFFFF0000}};
    const std::uint16_t idx16[6] = {0, 1, 2, 0, 2, 3};
    const std::uint32_t idx32[6] = {0, 1, 2, 0, 2, 3};
    struct Case { int vertexStorage, indexStorage, indexFormat; };
    const Case cases[] = {{STORAGE_CLIENT, STORAGE_CLIENT, INDEX_16}, {STORAGE_DEVICE, STORAGE_DEVICE, INDEX_32},
                          {STORAGE_DEVICE, STORAGE_CLIENT, INDEX_16}};
    for (const auto& c : cases) {
        // The trace value packs both storages into one number, vertex storage × 10 plus index
        // storage.
        SCOPED_TRACE(c.vertexStorage * 10 + c.indexStorage);
        auto vb = engine->createVertexBuffer(PositionColor, c.vertexStorage);
        auto ib = engine->createIndexBuffer(c.indexFormat, c.indexStorage);
        vb->append(v, sizeof(v));
        if (c.indexFormat == INDEX_16) ib->append(idx16, sizeof(idx16));
        else ib->append(idx32, sizeof(idx32));
        onClearedBackBuffer(*engine, vb, ib);
        shader->begin();
        // Two triangles from index 0 use exactly the six indices appended.
        EXPECT_TRUE(engine->drawIndexedPrimitive(TRIANGLE_LIST, 2, 0));
        // Starting at index 1, two triangles would need indices 1..6. Index 6 lies past the end,
        // so the whole draw is refused.
        EXPECT_FALSE(engine->drawIndexedPrimitive(TRIANGLE_LIST, 2, 1)); // runs past the indices
        shader->end();
        EXPECT_EQ(backPixel(10, 10), 0xFFFF0000u);
        EXPECT_EQ(backPixel(19, 19), 0xFFFF0000u);
        EXPECT_EQ(backPixel(20, 19), 0xFF000000u);

        // Changing a colour through an accessor reaches the next draw, also from device storage.
        for (std::uint32_t i = 0; i < 4; ++i) {
            const Color green = 0xFF00FF00;
            // colorAt points at vertex i's colour inside the buffer. Writes through it after the
            // first draw must show up in the next draw, even when the vertices live in device
            // storage.
            std::memcpy(vb->colorAt(i), &green, 4);
        }
        shader->begin();
        // A fan of n triangles uses n + 2 vertices, so 2 triangles take the four appended
        // vertices.
        EXPECT_TRUE(engine->drawPrimitive(TRIANGLE_FAN, 2, 0));
        EXPECT_FALSE(engine->drawPrimitive(TRIANGLE_FAN, 3, 0)); // needs a fifth vertex
        shader->end();
        EXPECT_EQ(backPixel(12, 12), 0xFF00FF00u);
    }
}

// Many quads over indices that repeat one quad's are drawn in pieces, each moved on to its own
// corners: every quad from the start index on lands on its own pixel in its own colour.
TEST_F(GlEngineTest, QuadsDrawnAlikeLandWholeFromAnyStart) {
    auto shader = engine->createShader(kFlatProgram, std::strlen(kFlatProgram));
    ASSERT_TRUE(shader);
    shader->setVector2(u"vSize", {float(kWidth), float(kHeight)});
    shader->setColor(u"cTint", 0xFFFFFFFF);
    // There are 1500 quads of one pixel each, laid out row by row across the 96-pixel width, which
    // fills rows 0..15. The first 7 quads are skipped.
    constexpr std::uint32_t kQuads = 1500, kSkipped = 7;
    auto vb = engine->createVertexBuffer(PositionColor, STORAGE_CLIENT);
    auto ib = engine->createIndexBuffer(INDEX_16, STORAGE_DEVICE);
    for (std::uint32_t q = 0; q < kQuads; ++q) {
        const float x = float(q % kWidth), y = float(q / kWidth);
        // The quad's number plus one goes into the colour's low 24 bits. That leaves 0 for the
        // black background and lets each pixel name the quad that drew it.
        const Color c = 0xFF000000 | (q + 1);
        const FlatVertex corners[4] = {{x - 0.5f, y - 0.5f, 0, c}, {x + 0.5f, y - 0.5f, 0, c},
                                       {x + 0.5f, y + 0.5f, 0, c}, {x - 0.5f, y + 0.5f, 0, c}};
        vb->append(corners, sizeof(corners));
        // The last quad starts at vertex 1499 × 4 = 5996, which still fits 16-bit indices.
        const auto v = std::uint16_t(q * 4);
        const std::uint16_t indices[6] = {v, std::uint16_t(v + 1), std::uint16_t(v + 2), v, std::uint16_t(v + 2),
                                          std::uint16_t(v + 3)};
        ib->append(indices, sizeof(indices));
    }
    onClearedBackBuffer(*engine, vb, ib);
    shader->begin();
    // Skipping 7 quads starts at index 6 × 7 = 42 and leaves 2 × 1493 = 2986 triangles.
    EXPECT_TRUE(engine->drawIndexedPrimitive(TRIANGLE_LIST, 2 * (kQuads - kSkipped), 6 * kSkipped));
    shader->end();
    std::vector<int> seen(kQuads + 1);
    for (Color c : backPixels()) {
        const std::uint32_t q = c & 0xFFFFFF;
        // Any value above 1500 would be a colour that no quad wrote.
        ASSERT_LE(q, kQuads);
        ++seen[q];
    }
    // Each corner sits half a pixel from the centre, so after the shader's +0.5 each quad covers
    // exactly one pixel. Skipped quads must not appear at all, and every other quad must fill
    // exactly one pixel.
    for (std::uint32_t q = 0; q < kQuads; ++q) EXPECT_EQ(seen[q + 1], q < kSkipped ? 0 : 1) << "quad " << q;
}

TEST_F(GlEngineTest, CullModesNameTheWindingSeenOnTheTarget) {
    auto shader = engine->createShader(kFlatProgram, std::strlen(kFlatProgram));
    ASSERT_TRUE(shader);
    shader->setVector2(u"vSize", {float(kWidth), float(kHeight)});
    shader->setColor(u"cTint", 0xFFFFFFFF);
    // Right, then down-left: clockwise with y pointing down.
    const FlatVertex clockwise[3] = {{9.5f, 9.5f, 0, 0xFFFFFFFF}, {29.5f, 9.5f, 0, 0xFFFFFFFF}, {9.5f, 29.5f, 0, 0xFFFFFFFF}};
    auto vb = engine->createVertexBuffer(PositionColor, STORAGE_CLIENT);
    vb->append(clockwise, sizeof(clockwise));
    engine->setVertexBuffer(vb);
    engine->setBlendMode(NONE);
    // Each cull mode is paired with whether the clockwise triangle should survive it. Pixel (12,
    // 12) lies inside the triangle.
    const std::pair<int, bool> cases[] = {{CULL_NONE, true}, {CULL_CW, false}, {CULL_CCW, true}};
    for (auto [mode, drawn] : cases) {
        SCOPED_TRACE(mode);
        engine->clear(0xFF000000);
        engine->setCullMode(mode);
        shader->begin();
        engine->drawPrimitive(TRIANGLE_LIST, 1, 0);
        shader->end();
        EXPECT_EQ(backPixel(12, 12), drawn ? 0xFFFFFFFFu : 0xFF000000u);
    }
    engine->setCullMode(CULL_NONE);
}

class GlPaddedEngineTest : public GlFixture {
protected:
    // Textures are allocated at power-of-two sizes, so a 20x12 request gets 32x16 storage.
    void SetUp() override { open({.powerOfTwoTextures = true}); }
};

TEST_F(GlPaddedEngineTest, OverAllocatedTexturesSampleOnlyTheRequestedArea) {
    // getWidth keeps reporting the requested 20, while the locked block spans the full 32-pixel
    // allocation.
    auto texture = engine->createTexture(20, 12, FORMAT_ARGB);
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->getWidth(), 20);
    // Texture coordinates are scaled to the allocation: u = 20/32 = 0.625 and v = 12/16 = 0.75.
    EXPECT_FLOAT_EQ(texture->toU(20), 20.0f / 32.0f);
    EXPECT_FLOAT_EQ(texture->toV(12), 12.0f / 16.0f);
    auto b = texture->lock();
    ASSERT_EQ(b->getWidth(), 32);
    for (std::uint32_t y = 0; y < b->getHeight(); ++y)
        for (std::uint32_t x = 0; x < b->getWidth(); ++x) {
            // The requested area is green and the padding red, so any red on screen means the draw
            // sampled past the requested area.
            const Color c = (x < 20 && y < 12) ? 0xFF00FF00 : 0xFFFF0000;
            std::memcpy(b->pixelAt(x, y), &c, 4);
        }
    texture->unlock();
    engine->clear(0xFF000000);
    ASSERT_TRUE(draw(nullptr, quad(5, 5, 20, 12, 0xFFFFFFFF, 0, 0, texture->toU(20), texture->toV(12)), NONE, texture));
    // The loop also checks a one-pixel ring around the quad, which must stay black.
    for (int y = 4; y <= 17; ++y)
        for (int x = 4; x <= 25; ++x) {
            const bool inside = x >= 5 && x < 25 && y >= 5 && y < 17;
            ASSERT_EQ(backPixel(std::uint16_t(x), std::uint16_t(y)), inside ? 0xFF00FF00u : 0xFF000000u) << x << "," << y;
        }
}

TEST_F(GlEngineTest, MatricesUseTheRowVectorConvention) {
    auto shader = engine->createShader(kMatrixProgram, std::strlen(kMatrixProgram));
    ASSERT_TRUE(shader);
    // Scales a unit triangle by 0.25 and moves it right by 0.5 (clip units): translation in row 3.
    Matrix4 m = {{{0.25f, 0, 0, 0}, {0, 0.25f, 0, 0}, {0, 0, 1, 0}, {0.5f, 0, 0, 1}}};
    // The row vector is multiplied by the matrix, so x' = 0.25x + 0.5. Each x from −1 to 1 then
    // ends up between 0.25 and 0.75.
    EXPECT_TRUE(shader->setMatrix(u"mTransform", m));
    EXPECT_TRUE(shader->setVector4(u"cColor", 0, 1, 0, 1));
    // Assigning a texture to a vec4 uniform returns false.
    EXPECT_FALSE(shader->setTexture(u"cColor", nullptr)); // not a texture parameter
    // The colour field stays 0 because this program reads only positions.
    const FlatVertex tri[3] = {{-1, -1, 0, 0}, {1, -1, 0, 0}, {-1, 1, 0, 0}};
    auto vb = engine->createVertexBuffer(PositionColor, STORAGE_CLIENT);
    vb->append(tri, sizeof(tri));
    engine->setVertexBuffer(vb);
    engine->setBlendMode(NONE);
    engine->clear(0xFF000000);
    shader->begin();
    ASSERT_TRUE(engine->drawPrimitive(TRIANGLE_LIST, 1, 0));
    shader->end();
    // Clip x from 0.25 to 0.75 covers pixels 60..83 of 96; y = -1 is the top row.
    EXPECT_EQ(backPixel(62, kHeight / 2 - 6), 0xFF00FF00u);
    // Pixel 40 lies left of 60, so it stays black. Without the translation, the triangle would
    // span clip x −0.25..0.25, which is pixels 36..59, and pixel 40 would turn green.
    EXPECT_EQ(backPixel(40, kHeight / 2 - 6), 0xFF000000u);
}

TEST_F(GlEngineTest, TexturesWithoutAlphaReadOpaque) {
    auto texture = engine->createTexture(4, 4, FORMAT_XRGB);
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->getFormat(), FORMAT_XRGB);
    auto b = texture->lock();
    // Under NORMAL blending, an alpha of 0 would leave the black clear showing. Full colour on
    // screen means the engine treats XRGB texels as opaque.
    const Color c = 0x00336699; // alpha byte left 0
    for (std::uint32_t y = 0; y < 4; ++y)
        for (std::uint32_t x = 0; x < 4; ++x) std::memcpy(b->pixelAt(x, y), &c, 4);
    texture->unlock();
    engine->clear(0xFF000000);
    ASSERT_TRUE(draw(nullptr, quad(0, 0, 4, 4, 0xFFFFFFFF), NORMAL, texture));
    EXPECT_EQ(backPixel(1, 1), 0xFF336699u);
}

TEST_F(GlEngineTest, OutlivingTheWindowIsHarmless) {
    // A second engine gets its own window, so destroying that window does not touch the fixture's
    // engine.
    SDL_Window* other = SDL_CreateWindow("short-lived", 0, 0, 32, 32, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    ASSERT_NE(other, nullptr);
    auto second = Gl::GlEngine::create(other, 32, 32);
    ASSERT_TRUE(second);
    auto texture = second->createTexture(4, 4, FORMAT_ARGB);
    auto target = second->createTarget(4, 4, FORMAT_ARGB);
    const char* program = "#ifdef QV_VERTEX_SHADER\nvoid main() { gl_Position = vec4(0.0); }\n#endif\n"
                          "#ifdef QV_FRAGMENT_SHADER\nout vec4 o;\nvoid main() { o = vec4(1.0); }\n#endif\n";
    auto shader = second->createShader(program, std::strlen(program));
    EXPECT_TRUE(shader);
    // The window goes first, before anything that was created on it is released.
    SDL_DestroyWindow(other);
    // The engine is released while the texture, target and shader created from it are still held,
    // so they are freed after their engine is gone.
    second.reset(); // no GL calls into a context that is no longer current
    texture.reset();
    target.reset();
    shader.reset();
}

// A script may go on drawing after its window was closed (until its next halt); nothing may
// call into the context then, which is no longer current.
TEST_F(GlEngineTest, AGoneWindowDrawsNothingAndCallsNoGl) {
    SDL_Window* other = SDL_CreateWindow("closed early", 0, 0, 32, 32, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    ASSERT_NE(other, nullptr);
    std::shared_ptr<IEngine> second = Gl::GlEngine::create(other, 32, 32);
    ASSERT_TRUE(second);
    auto canvas = Canvas::create(second, 8, 8);
    auto texture = second->createTexture(4, 4, FORMAT_ARGB);
    ASSERT_TRUE(canvas && texture);
    Image image(texture);
    SDL_DestroyWindow(other);
    // Drawing on the canvas still reports success after the window is gone, while reads, creation,
    // raw draws and present all fail.
    EXPECT_TRUE(canvas->begin());
    EXPECT_TRUE(canvas->drawImage(&image, {Placement::POSITION, 0, 0}, 0xFFFFFFFF)); // queued
    EXPECT_TRUE(canvas->end());
    EXPECT_TRUE(canvas->clear(0xFF000000));
    PixelBlock block;
    // No pixels can be read without a context, so the read fails.
    EXPECT_FALSE(readPixels(*canvas, 0, 0, 1, 1, block));
    // New resources, a new canvas and a new context all come back null once the window is gone.
    EXPECT_EQ(second->createTexture(4, 4, FORMAT_ARGB), nullptr);
    EXPECT_EQ(Canvas::create(second, 8, 8), nullptr);
    EXPECT_FALSE(second->drawPrimitive(TRIANGLE_LIST, 1, 0));
    auto context = Context::create(second);
    EXPECT_EQ(context, nullptr);
    EXPECT_FALSE(second->present());
}

// Positions and colours written through the accessors of every vertex format reach the program.
TEST_F(GlEngineTest, EveryVertexFormatDraws) {
    auto shader = engine->createShader(kFlatProgram, std::strlen(kFlatProgram));
    ASSERT_TRUE(shader);
    shader->setVector2(u"vSize", {float(kWidth), float(kHeight)});
    shader->setColor(u"cTint", 0xFFFFFFFF);
    const float corners[4][3] = {{9.5f, 9.5f, 0}, {19.5f, 9.5f, 0}, {19.5f, 19.5f, 0}, {9.5f, 19.5f, 0}};
    const Color orange = 0xFFFF8000;
    engine->setBlendMode(NONE);
    // The loop steps through every integer from PositionColor to SkinnedNormalColorTexture, so the
    // formats must be consecutive values.
    for (int format = PositionColor; format <= SkinnedNormalColorTexture; ++format) {
        SCOPED_TRACE(format);
        for (int storage : {STORAGE_CLIENT, STORAGE_DEVICE}) {
            auto vb = engine->createVertexBuffer(format, storage);
            // Four zeroed vertices are appended first. Fields the test never sets, such as
            // normals, texture coordinates or skin data, then read as zero.
            std::vector<std::uint8_t> zeros(vb->getStride() * 4, 0);
            vb->append(zeros.data(), zeros.size());
            bool hasColor = false;
            for (std::uint32_t i = 0; i < 4; ++i) {
                std::memcpy(vb->positionAt(i), corners[i], sizeof(corners[i]));
                // colorAt returns null for formats without a colour, and only those formats are
                // expected to draw white.
                if (std::uint8_t* c = vb->colorAt(i)) {
                    std::memcpy(c, &orange, 4);
                    hasColor = true;
                }
            }
            engine->clear(0xFF000000);
            engine->setVertexBuffer(vb);
            shader->begin();
            ASSERT_TRUE(engine->drawPrimitive(TRIANGLE_FAN, 2, 0));
            shader->end();
            // Formats without a colour draw white.
            EXPECT_EQ(backPixel(12, 12), hasColor ? orange : 0xFFFFFFFFu);
        }
    }
}

// What reaches the window: the back buffer upright, its top-left pixel at the window's top left
// (the window's rows run bottom up in OpenGL).
TEST_F(GlEngineTest, PresentShowsTheBackBufferUpright) {
    engine->setTarget(nullptr);
    engine->clear(0xFF0000FF);
    // An 8x4 red rectangle sits at the back buffer's top-left corner on a blue background.
    ASSERT_TRUE(draw(nullptr, quad(0, 0, 8, 4, 0xFFFF0000), NONE));
    ASSERT_TRUE(engine->present());
    std::vector<std::uint8_t> window(std::size_t(kWidth) * kHeight * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // glReadPixels returns the default framebuffer's rows bottom row first.
    glReadPixels(0, 0, kWidth, kHeight, GL_BGRA, GL_UNSIGNED_BYTE, window.data());
    auto at = [&](int x, int yFromTop) {
        Color c;
        // Row kHeight − 1 − yFromTop flips the reading, so that yFromTop 0 is the window's top
        // row.
        std::memcpy(&c, &window[(std::size_t(kHeight - 1 - yFromTop) * kWidth + std::size_t(x)) * 4], 4);
        // Alpha is forced to 1, since the window's alpha is not compared.
        return c | 0xFF000000u;
    };
    EXPECT_EQ(at(0, 0), 0xFFFF0000u);
    EXPECT_EQ(at(7, 3), 0xFFFF0000u);
    EXPECT_EQ(at(8, 0), 0xFF0000FFu);
    EXPECT_EQ(at(0, 4), 0xFF0000FFu);
    EXPECT_EQ(at(0, kHeight - 1), 0xFF0000FFu);
}

// A target of the back buffer's size that is opaque throughout is shown in one pass, upright,
// and left in the back buffer as if drawn over it. Anything that may leave a texel less than
// opaque (a translucent clear, a blend that writes the source's alpha, pixels from the CPU)
// sends it the long way, as does another size.
TEST_F(GlEngineTest, PresentTextureShowsOpaqueScreenSizedTargetsOnly) {
    using Target = std::shared_ptr<ITarget>;
    const Color opaque = 0xFF204060;
    // The 6x5 quad at (4, 2) has alpha 0x80. Whether the target stays opaque depends on the alpha
    // the blend mode writes.
    auto translucentQuad = [&](const Target& t, int blend) {
        return draw(t, quad(4, 2, 6, 5, 0x80FF8000), blend);
    };
    // `direct` states whether presentTexture should take the one-pass path. `width` defaults to
    // the back buffer's width, and only the last case overrides it.
    struct Case {
        const char* name;
        Color clear;
        std::function<void(const Target&)> after;
        bool direct;
        std::uint16_t width = kWidth;
    } cases[] = {
        {"cleared opaque", opaque, [](const Target&) {}, true},
        {"cleared translucent", 0x80204060, [](const Target&) {}, false},
        {"never cleared", 0, nullptr, false},
        {"NORMAL over it", opaque, [&](const Target& t) { translucentQuad(t, NORMAL); }, true},
        {"ADD over it", opaque, [&](const Target& t) { translucentQuad(t, ADD); }, true},
        {"SUB over it", opaque, [&](const Target& t) { translucentQuad(t, SUB); }, true},
        {"COLORCOPY over it", opaque, [&](const Target& t) { translucentQuad(t, COLORCOPY); }, true},
        {"NONE over it", opaque, [&](const Target& t) { translucentQuad(t, NONE); }, false},
        {"ALPHACOPY over it", opaque, [&](const Target& t) { translucentQuad(t, ALPHACOPY); }, false},
        {"cleared again after NONE", opaque,
         [&](const Target& t) {
             translucentQuad(t, NONE);
             engine->setTarget(t);
             engine->clear(0xFF000000);
         },
         true},
        {"pixels from the CPU", opaque,
         [](const Target& t) {
             const Color c = 0xFF112233;
             t->getTexture()->update(0, 0, 1, 1, reinterpret_cast<const std::uint8_t*>(&c), 4);
         },
         false},
        {"locked", opaque,
         [](const Target& t) {
             t->getTexture()->lock();
             t->getTexture()->unlock();
         },
         false},
        {"another size", opaque, [](const Target&) {}, false, kWidth / 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto target = engine->createTarget(c.width, kHeight, FORMAT_ARGB);
        ASSERT_TRUE(target);
        engine->setTarget(target);
        // The target is cleared only when the case has an `after` step. The "never cleared" case
        // has no step, so its target is neither cleared nor drawn on.
        if (c.after) {
            engine->clear(c.clear);
            c.after(target);
        }
        engine->setTarget(nullptr);
        // The back buffer is made blue, so a refused presentTexture can be seen to leave it
        // exactly as it was.
        engine->clear(0xFF0000FF);
        const auto before = backPixels();
        // The draw count is taken before presenting, to show that presentTexture never adds a draw
        // call of its own.
        const auto drawCalls = engine->getDrawCalls();
        // The result must match `direct`. For example, NORMAL over an opaque target writes alpha
        // 0.502 + 1 × 0.498 = 1, which keeps it direct, while NONE writes the quad's 0x80 alpha.
        ASSERT_EQ(engine->presentTexture(target->getTexture()), c.direct);
        EXPECT_EQ(engine->getDrawCalls(), drawCalls) << "no draw of the caller's";
        if (!c.direct) {
            EXPECT_EQ(backPixels(), before) << "nothing done";
            continue;
        }
        PixelBlock block;
        // The target's own pixels are the reference for both the window and the back buffer. Since
        // they are opaque, forcing the window's alpha to 1 does not hide a difference.
        ASSERT_TRUE(readPixels(Image(target->getTexture()), 0, 0, kWidth, kHeight, block));
        std::vector<Color> expected(std::size_t(kWidth) * kHeight);
        std::memcpy(expected.data(), block.bytes.data(), block.bytes.size());
        EXPECT_EQ(windowPixels(), expected);
        EXPECT_EQ(backPixels(), expected);
    }
    EXPECT_FALSE(engine->presentTexture(nullptr));
    // A plain texture is refused even when it is opaque and screen-sized.
    EXPECT_FALSE(engine->presentTexture(solidTexture(kWidth, kHeight, 0xFFFFFFFF))) << "not a target: never cleared";
}

// A solid screen presented while another target is current leaves the back buffer's copy of it
// for later: whatever next reads the back buffer, draws on it or presents it finds that colour.
TEST_F(GlEngineTest, TheBackBufferHoldsASolidScreenWhenNextUsed) {
    const Color solid = 0xFF204060, translucent = 0x80FF8000;
    // `plain` is the whole screen in the solid colour. `blended` will hold the same screen with
    // the translucent quad drawn over it.
    const std::vector<Color> plain(std::size_t(kWidth) * kHeight, solid);
    auto screen = engine->createTarget(kWidth, kHeight, FORMAT_ARGB);
    auto reference = engine->createTarget(kWidth, kHeight, FORMAT_ARGB);
    ASSERT_TRUE(screen && reference);
    // The translucent quad over the solid colour, drawn on a target of its own.
    engine->setTarget(reference);
    engine->clear(solid);
    ASSERT_TRUE(draw(reference, quad(4, 2, 6, 5, translucent), NORMAL));
    PixelBlock block;
    ASSERT_TRUE(readPixels(Image(reference->getTexture()), 0, 0, kWidth, kHeight, block));
    std::vector<Color> blended(plain.size());
    std::memcpy(blended.data(), block.bytes.data(), block.bytes.size());

    // `expected` is a reference to a vector that outlives the cases array.
    const struct {
        const char* name;
        std::function<void()> use;
        std::function<std::vector<Color>()> seen;
        const std::vector<Color>& expected;
    } cases[] = {
        {"read back", [] {}, [&] { return backPixels(); }, plain},
        {"drawn over", [&] { ASSERT_TRUE(draw(nullptr, quad(4, 2, 6, 5, translucent), NORMAL)); },
         [&] { return backPixels(); }, blended},
        {"presented", [&] { ASSERT_TRUE(engine->present()); }, [&] { return windowPixels(); }, plain},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The back buffer is made blue first, so a solid result can only come from the presented
        // screen.
        engine->setTarget(nullptr);
        engine->clear(0xFF0000FF);
        // `screen` stays the current target while presentTexture runs, so the back buffer is not
        // current when the solid copy is due.
        engine->setTarget(screen);
        engine->clear(solid);
        // The solid, opaque, screen-sized target takes the direct path. Each case then finds out
        // what the back buffer holds when it is next used.
        ASSERT_TRUE(engine->presentTexture(screen->getTexture()));
        c.use();
        // "read back" and "presented" expect the solid colour. "drawn over" expects the quad
        // blended on top of it, matching the reference target.
        EXPECT_EQ(c.seen(), c.expected);
    }
}
