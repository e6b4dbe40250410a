// Each 2D effect's formula on a known pixel, drawn on OpenGL and read back, and the
// parameters each effect sets.
#include "GlFixture.h"

#include "graphics/Graphics.h"
#include "graphics/NullEngine.h"

using namespace QvGraphics;
using namespace QvGraphicsTest;

using Effect2dTest = GlFixture;

// Each case draws a 4×4 quad at (8,8) and reads pixel (9,9) inside it, allowing a difference of 1
// per value.
TEST_F(Effect2dTest, FormulasOnAKnownPixel) {
    // With this mask, the alphamap cases turn image alpha 255 into 64 at power 0.5, 255 at power 1
    // and 0 at power 0.
    auto mask = solidTexture(4, 4, makeColor(255, 64, 0, 0)); // red 0.25
    struct Case {
        const char* name;
        std::shared_ptr<IEffect2d> effect;
        Color image;   // empty texture slot when 0
        Color vertex;
        Color expected;
    };
    // "basic" multiplies image by vertex colour per channel. For example, 64×128/255 rounds to 32
    // and 128×255/255 stays 128. "gray of red" shows that an untextured quad is shaded from the
    // vertex colour alone.
    const Case cases[] = {
        {"basic", nullptr, makeColor(255, 128, 64, 32), makeColor(255, 255, 128, 255), makeColor(255, 128, 32, 32)},
        {"gray keeps grey", createGrayEffect(), makeColor(255, 128, 128, 128), 0xFFFFFFFF, makeColor(255, 128, 128, 128)},
        {"gray of red", createGrayEffect(), 0, makeColor(255, 255, 0, 0), makeColor(255, 76, 76, 76)},
        {"sepia", createSepiaEffect(), makeColor(255, 128, 128, 128), 0xFFFFFFFF, makeColor(255, 120, 100, 73)},
        {"nega", createNegaEffect(), makeColor(200, 255, 255, 255), 0xFFFFFFFF, makeColor(200, 0, 0, 0)},
        {"fill", createFillEffect(), makeColor(128, 10, 200, 30), makeColor(255, 255, 0, 0), makeColor(128, 255, 0, 0)},
        {"alphamap", createAlphamapEffect(mask, 0.5f), makeColor(255, 100, 150, 200), 0xFFFFFFFF, makeColor(64, 100, 150, 200)},
        {"alphamap shows all", createAlphamapEffect(mask, 1.0f), makeColor(255, 100, 150, 200), 0xFFFFFFFF, makeColor(255, 100, 150, 200)},
        {"alphamap hides all", createAlphamapEffect(mask, 0.0f), makeColor(255, 100, 150, 200), 0xFFFFFFFF, makeColor(0, 100, 150, 200)},
        {"alphamap untextured", createAlphamapEffect(mask, 1.0f), 0, 0xFFFFFFFF, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Untextured cases get texture coordinates of 0. Textured ones span toU(4) and toV(4), the
        // coordinates the texture gives for four texels.
        auto texture = c.image ? solidTexture(4, 4, c.image) : nullptr;
        engine->setTarget(nullptr);
        // Clearing to a colour no case expects means the "alphamap untextured" result of 0 must
        // come from the program, not from leftover pixels.
        engine->clear(makeColor(255, 9, 9, 9));
        // Blending off writes the program's output as is.
        ASSERT_TRUE(draw(nullptr, quad(8, 8, 4, 4, c.vertex, 0, 0, texture ? texture->toU(4) : 0, texture ? texture->toV(4) : 0),
                         NONE, texture, c.effect));
        EXPECT_TRUE(near(backPixel(9, 9), c.expected, 1));
    }
}

// Untextured, the alphamap program outputs zero alpha (see the last case above), so NORMAL
// blending leaves the cleared colour unchanged.
TEST_F(Effect2dTest, AlphamapLinesAreInvisibleOverTheTarget) {
    engine->clear(0xFF102030);
    auto mask = solidTexture(2, 2, 0xFFFFFFFF);
    ASSERT_TRUE(draw(nullptr, quad(8, 8, 4, 4, 0xFFFFFFFF), NORMAL, nullptr, createAlphamapEffect(mask, 1.0f)));
    EXPECT_EQ(backPixel(9, 9), 0xFF102030u);
}

// The power must lie in [0, 1], and 1.0 itself is accepted. A null mask is refused. Each
// createGrayEffect call returns a new object.
TEST(Effect2d, AlphamapFactoryChecksItsArguments) {
    NullEngine engine;
    auto mask = engine.createTexture(2, 2, FORMAT_ARGB);
    EXPECT_EQ(createAlphamapEffect(nullptr, 0.5f), nullptr);
    EXPECT_EQ(createAlphamapEffect(mask, -0.1f), nullptr);
    EXPECT_EQ(createAlphamapEffect(mask, 1.1f), nullptr);
    EXPECT_NE(createAlphamapEffect(mask, 1.0f), nullptr);
    EXPECT_NE(createGrayEffect(), createGrayEffect());
}

// NullShader records the values it is given in maps keyed by name. The target size comes from the
// engine (100×50), and nTextured from whether textures[0] is set.
TEST(Effect2d, ApplySetsTheCommonParameters) {
    NullEngine engine(100, 50);
    auto texture = engine.createTexture(2, 2, FORMAT_ARGB);
    auto mask = engine.createTexture(2, 2, FORMAT_ARGB);
    auto effect = createAlphamapEffect(mask, 0.25f);
    NullShader shader;
    Effect2dParameters p;
    p.textures[0] = texture;
    ASSERT_TRUE(effect->apply(engine, shader, p));
    EXPECT_EQ(shader.ints["nTextured"], 1);
    EXPECT_EQ(shader.ints["nTargetWidth"], 100);
    EXPECT_EQ(shader.ints["nTargetHeight"], 50);
    EXPECT_EQ(shader.textures["tBase"], texture);
    EXPECT_EQ(shader.textures["tAlphamap"], mask);
    EXPECT_FLOAT_EQ(shader.floats["fPower"], 0.25f);
    // Applying again to the same shader overwrites nTextured, which now reads 0 because slot 0 is
    // empty.
    p.textures[0].reset();
    ASSERT_TRUE(effect->apply(engine, shader, p));
    EXPECT_EQ(shader.ints["nTextured"], 0);
}

// For an engine that is not GLSL, both createShader variants return null and never ask the engine
// for a shader.
TEST(Effect2d, NoProgramWithoutGlsl) {
    NullEngine engine(640, 480, "HLSL");
    EXPECT_EQ(createGrayEffect()->createShader(engine, true), nullptr);
    EXPECT_EQ(createGrayEffect()->createShader(engine, false), nullptr);
    EXPECT_EQ(engine.shadersCreated, 0);
}
