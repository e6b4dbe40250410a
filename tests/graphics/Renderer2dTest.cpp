// Merging rules and flushing of the 2D renderer, on the null engine.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "graphics/Graphics.h"
#include "graphics/NullEngine.h"
#include "graphics/Renderer2d.h"
#include "RecordedDraws.h"

using namespace QvGraphics;

namespace {

// Vertex i sits at x = i, y = 10i, white and untextured, so the x of any recorded vertex names the
// vertex it came from.
std::vector<Vertex2d> vertices(int n) {
    std::vector<Vertex2d> v;
    for (int i = 0; i < n; ++i) v.push_back({float(i), float(i * 10), 0, 0xFFFFFFFF, 0, 0});
    return v;
}

// The corners of a quad where vertices(4) puts them.
constexpr SpriteVertex2d kCorners[4] = {
    {0, 0, 0xFFFFFFFF, 0, 0}, {1, 10, 0xFFFFFFFF, 0, 0}, {2, 20, 0xFFFFFFFF, 0, 0}, {3, 30, 0xFFFFFFFF, 0, 0}};

// Members are initialised in declaration order, so the engine must come first, because the target,
// the renderer and the texture are all created from it.
class Renderer2dTest : public ::testing::Test {
protected:
    // Takes the primitive type as a plain int so that unknown types can be tried, and passes the
    // size in bytes rather than as a vertex count.
    bool submit(int type, int n, int blend = NORMAL, std::shared_ptr<IEffect2d> effect = nullptr,
                std::shared_ptr<ITexture> texture = nullptr) {
        auto v = vertices(n);
        return renderer->submit(type, blend, effect, texture, v.data(), v.size() * sizeof(Vertex2d));
    }
    // The x of each vertex of a recorded draw, which identifies its source vertex.
    static std::vector<int> order(const NullEngine::Draw& d) {
        // Reads the recorded bytes back as 2D vertices and keeps only each x, giving the source
        // order of the vertices.
        std::vector<int> xs;
        for (const Vertex2d& v : QvGraphicsTest::recordedVertices(d)) xs.push_back(int(v.x));
        return xs;
    }

    std::shared_ptr<NullEngine> engine = std::make_shared<NullEngine>();
    std::shared_ptr<ITarget> target = engine->createTarget(32, 32, FORMAT_ARGB);
    std::unique_ptr<Renderer2d> renderer = Renderer2d::create(engine, target);
    std::shared_ptr<ITexture> texture = engine->createTexture(8, 8, FORMAT_ARGB);
};

} // namespace

TEST_F(Renderer2dTest, TwoImagesWithTheSameStateAreOneDraw) {
    ASSERT_TRUE(submit(TRIANGLE_FAN, 4, NORMAL, nullptr, texture));
    ASSERT_TRUE(submit(TRIANGLE_FAN, 4, NORMAL, nullptr, texture));
    // Submitting only batches, and nothing reaches the engine until flush.
    EXPECT_TRUE(engine->draws.empty());
    ASSERT_TRUE(renderer->flush());
    ASSERT_EQ(engine->draws.size(), 1u);
    EXPECT_EQ(engine->draws[0].type, TRIANGLE_LIST);
    // Each fan of four vertices becomes the triangles (0,1,2) and (0,2,3), so two fans make four
    // triangles in one list.
    EXPECT_EQ(engine->draws[0].primitives, 4u);
    EXPECT_EQ(engine->draws[0].blend, NORMAL);
    EXPECT_EQ(engine->draws[0].target, target);
    EXPECT_EQ(order(engine->draws[0]), (std::vector<int>{0, 1, 2, 0, 2, 3, 0, 1, 2, 0, 2, 3}));
}

TEST_F(Renderer2dTest, StripsBecomeListsKeepingTheWinding) {
    ASSERT_TRUE(submit(TRIANGLE_STRIP, 5));
    ASSERT_TRUE(renderer->flush());
    ASSERT_EQ(engine->draws.size(), 1u);
    EXPECT_EQ(engine->draws[0].primitives, 3u);
    // Five strip vertices make three triangles. The second is emitted as (1,3,2) rather than
    // (1,2,3), so every triangle keeps the winding of the first.
    EXPECT_EQ(order(engine->draws[0]), (std::vector<int>{0, 1, 2, 1, 3, 2, 2, 3, 4}));
}

TEST_F(Renderer2dTest, LineStripJoinsLineListAndPointsFlush) {
    ASSERT_TRUE(submit(LINE_STRIP, 3));
    ASSERT_TRUE(submit(LINE_LIST, 2));
    EXPECT_EQ(renderer->getBatchType(), LINE_LIST);
    // The strip of three gives the lines (0,1) and (1,2), and the list adds (0,1), making three
    // lines in a single LINE_LIST batch.
    EXPECT_EQ(renderer->getBatchPrimitives(), 3u);
    ASSERT_TRUE(submit(POINT_LIST, 2));
    // A point list cannot join lines, so submitting it draws the line batch at once. The points
    // stay batched until the explicit flush.
    ASSERT_EQ(engine->draws.size(), 1u);
    EXPECT_EQ(engine->draws[0].type, LINE_LIST);
    EXPECT_EQ(order(engine->draws[0]), (std::vector<int>{0, 1, 1, 2, 0, 1}));
    ASSERT_TRUE(renderer->flush());
    ASSERT_EQ(engine->draws.size(), 2u);
    EXPECT_EQ(engine->draws[1].type, POINT_LIST);
    EXPECT_EQ(engine->draws[1].primitives, 2u);
}

TEST_F(Renderer2dTest, AnyChangeOfStateFlushes) {
    auto gray = createGrayEffect();
    auto other = engine->createTexture(8, 8, FORMAT_ARGB);
    struct Case { const char* name; int blend; std::shared_ptr<IEffect2d> effect; std::shared_ptr<ITexture> texture; };
    const Case cases[] = {
        {"blend", ADD, nullptr, texture},
        {"texture", NORMAL, nullptr, other},
        {"effect", NORMAL, gray, texture},
        {"another effect of the same class", NORMAL, createGrayEffect(), texture},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine->draws.clear();
        // Only the last case submits gray first, so that its second submit differs solely by being
        // another instance of the same effect class, which still counts as a change of state.
        ASSERT_TRUE(submit(TRIANGLE_FAN, 4, NORMAL, c.name == std::string("another effect of the same class") ? gray : nullptr, texture));
        ASSERT_TRUE(submit(TRIANGLE_FAN, 4, c.blend, c.effect, c.texture));
        ASSERT_TRUE(renderer->flush());
        EXPECT_EQ(engine->draws.size(), 2u);
    }
}

TEST_F(Renderer2dTest, ProgramsAreCompiledOncePerEffectTypeAndTexturing) {
    auto a = createGrayEffect(), b = createGrayEffect();
    submit(TRIANGLE_FAN, 4, NORMAL, a);
    submit(TRIANGLE_FAN, 4, NORMAL, b);
    submit(TRIANGLE_FAN, 4, NORMAL, nullptr);
    renderer->flush();
    // Three draws, because a and b are different instances, yet the shader count shows that
    // programs are cached by effect class and texturing, not by instance.
    EXPECT_EQ(engine->draws.size(), 3u);
    EXPECT_EQ(engine->shadersCreated, 2); // gray and the default effect, untextured
    submit(TRIANGLE_FAN, 4, NORMAL, a, texture);
    submit(TRIANGLE_FAN, 4, NORMAL, b, texture);
    renderer->flush();
    EXPECT_EQ(engine->shadersCreated, 3); // and gray's textured program
    // Another canvas on the same engine compiles nothing again.
    auto other = Renderer2d::create(engine, target);
    // A second renderer on the same engine reuses the programs the first one compiled, so the
    // engine's cache spans renderers.
    other->submit(TRIANGLE_LIST, NORMAL, a, texture, vertices(3).data(), 3 * sizeof(Vertex2d));
    other->flush();
    EXPECT_EQ(engine->shadersCreated, 3);
}

TEST_F(Renderer2dTest, FlushWithoutAProgramKeepsTheBatch) {
    engine->failShaders = true;
    ASSERT_TRUE(submit(TRIANGLE_FAN, 4));
    // While program creation fails, flush reports failure and keeps the fan's two triangles for a
    // later attempt.
    EXPECT_FALSE(renderer->flush());
    EXPECT_EQ(renderer->getBatchPrimitives(), 2u);
    engine->failShaders = false;
    EXPECT_TRUE(renderer->flush());
    EXPECT_EQ(engine->draws.size(), 1u);
    EXPECT_EQ(renderer->getBatchPrimitives(), 0u);
    // Once drawn, the batch is empty again and its type returns to 0.
    EXPECT_EQ(renderer->getBatchType(), 0);
}

TEST_F(Renderer2dTest, AnUndrawableBatchIsNotMixedWithTheNextState) {
    engine->failShaders = true;
    ASSERT_TRUE(submit(TRIANGLE_FAN, 4, NORMAL));
    // The change of blend forces a flush that fails. That batch is dropped rather than kept, and
    // submit still succeeds.
    ASSERT_TRUE(submit(TRIANGLE_FAN, 3, ADD)); // the first batch cannot be drawn and is dropped
    engine->failShaders = false;
    ASSERT_TRUE(renderer->flush());
    ASSERT_EQ(engine->draws.size(), 1u);
    // Only the three-vertex fan with ADD is drawn, as one triangle.
    EXPECT_EQ(engine->draws[0].primitives, 1u);
    EXPECT_EQ(engine->draws[0].blend, ADD);
}

TEST_F(Renderer2dTest, UnknownTypesAndEmptyFlushes) {
    // Types 0 and 7 are refused. Flushing an empty batch succeeds and records no draw.
    EXPECT_FALSE(submit(7, 3));
    EXPECT_FALSE(submit(0, 3));
    EXPECT_TRUE(renderer->flush());
    EXPECT_TRUE(engine->draws.empty());
}

// The first batch after a flush is drawn early, at FIRST_BATCH_PRIMITIVES; the ones after it
// when full. A flush of any other kind makes the next batch a first one again.
TEST_F(Renderer2dTest, AFullBatchIsDrawnBeforeItGrowsFurther) {
    // Quads as fans: two triangles each, so a cap is reached after half as many quads.
    auto fillTo = [&](std::uint32_t cap, std::size_t drawsBefore) {
        // Each quad adds two triangles, so cap/2 - 1 quads stay two short of the cap. With a cap
        // of 8, three quads make 6 triangles and the fourth makes 8, which is drawn at once and
        // empties the batch.
        for (std::uint32_t i = 0; i < cap / 2 - 1; ++i) ASSERT_TRUE(submit(TRIANGLE_FAN, 4, NORMAL, nullptr, texture));
        EXPECT_EQ(engine->draws.size(), drawsBefore);
        ASSERT_TRUE(submit(TRIANGLE_FAN, 4, NORMAL, nullptr, texture));
        ASSERT_EQ(engine->draws.size(), drawsBefore + 1);
        EXPECT_EQ(engine->draws.back().primitives, cap);
        EXPECT_EQ(renderer->getBatchPrimitives(), 0u);
    };
    fillTo(Renderer2d::FIRST_BATCH_PRIMITIVES, 0);
    // A draw made because the batch reached its cap does not reset the first-batch state, so the
    // next two fills use MAX_BATCH_PRIMITIVES.
    fillTo(Renderer2d::MAX_BATCH_PRIMITIVES, 1);
    fillTo(Renderer2d::MAX_BATCH_PRIMITIVES, 2);
    ASSERT_TRUE(submit(TRIANGLE_FAN, 4, NORMAL, nullptr, texture));
    EXPECT_EQ(renderer->getBatchPrimitives(), 2u);
    // This flush draws the two leftover triangles as draw number 4, and afterwards the next batch
    // counts as a first batch again.
    ASSERT_TRUE(renderer->flush());
    fillTo(Renderer2d::FIRST_BATCH_PRIMITIVES, 4);
}

// Images and glyphs come as quads: four corners each, drawn over shared indices while the batch
// holds only quads. Triangles of the same state turn the batch into the same triangles as a
// plain list, and a quad joins a list as its two triangles, so the draw calls stay the same.
TEST_F(Renderer2dTest, QuadsKeepFourCornersUntilTrianglesJoin) {
    enum Step { QUAD, FAN, QUAD_OTHER_TEXTURE, LINES };
    struct Expected {
        bool indexed;
        std::uint32_t primitives;
        std::vector<int> order;
    };
    // Quads alone stay indexed with four corners each. A fan expands the quads to (0,1,2),(0,2,3)
    // in one unindexed list, another texture splits the draws, and lines in between split the
    // quads into separate draws.
    const struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<Expected> draws;
    } cases[] = {
        {"quads", {QUAD, QUAD}, {{true, 4, {0, 1, 2, 3, 0, 1, 2, 3}}}},
        {"a fan after quads", {QUAD, FAN}, {{false, 4, {0, 1, 2, 0, 2, 3, 0, 1, 2, 0, 2, 3}}}},
        {"a quad after a fan", {FAN, QUAD, QUAD}, {{false, 6, {0, 1, 2, 0, 2, 3, 0, 1, 2, 0, 2, 3, 0, 1, 2, 0, 2, 3}}}},
        {"another texture", {QUAD, QUAD_OTHER_TEXTURE}, {{true, 2, {0, 1, 2, 3}}, {true, 2, {0, 1, 2, 3}}}},
        {"lines between", {QUAD, LINES, QUAD}, {{true, 2, {0, 1, 2, 3}}, {false, 1, {0, 1}}, {true, 2, {0, 1, 2, 3}}}},
    };
    auto other = engine->createTexture(8, 8, FORMAT_ARGB);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine->draws.clear();
        for (Step step : c.steps) {
            const auto& corners = kCorners;
            switch (step) {
            case QUAD: ASSERT_TRUE(renderer->submitQuad(NORMAL, nullptr, texture, corners)); break;
            case QUAD_OTHER_TEXTURE: ASSERT_TRUE(renderer->submitQuad(NORMAL, nullptr, other, corners)); break;
            case FAN: ASSERT_TRUE(submit(TRIANGLE_FAN, 4, NORMAL, nullptr, texture)); break;
            case LINES: ASSERT_TRUE(submit(LINE_LIST, 2, NORMAL, nullptr, texture)); break;
            }
        }
        ASSERT_TRUE(renderer->flush());
        ASSERT_EQ(engine->draws.size(), c.draws.size());
        for (std::size_t i = 0; i < c.draws.size(); ++i) {
            const auto& d = engine->draws[i];
            EXPECT_EQ(d.indexed, c.draws[i].indexed) << i;
            // Only line draws have two-entry orders, which is how the expected type is told apart.
            EXPECT_EQ(d.type, c.draws[i].order.size() == 2 ? LINE_LIST : TRIANGLE_LIST) << i;
            EXPECT_EQ(d.primitives, c.draws[i].primitives) << i;
            EXPECT_EQ(order(d), c.draws[i].order) << i;
        }
    }

    // A batch of quads is drawn at the same numbers of triangles as any other.
    engine->draws.clear();
    const auto& corners = kCorners;
    // (FIRST + MAX) / 2 quads add up to FIRST + MAX triangles, which fills exactly two draws.
    for (std::uint32_t i = 0; i < (Renderer2d::FIRST_BATCH_PRIMITIVES + Renderer2d::MAX_BATCH_PRIMITIVES) / 2; ++i)
        ASSERT_TRUE(renderer->submitQuad(NORMAL, nullptr, texture, corners));
    ASSERT_EQ(engine->draws.size(), 2u);
    EXPECT_EQ(engine->draws[0].primitives, Renderer2d::FIRST_BATCH_PRIMITIVES);
    EXPECT_EQ(engine->draws[1].primitives, Renderer2d::MAX_BATCH_PRIMITIVES);
    // MAX_BATCH_PRIMITIVES triangles are MAX/2 quads with four corners each, which is MAX * 2
    // sprite vertices.
    EXPECT_EQ(engine->draws[1].vertices.size(), std::size_t(Renderer2d::MAX_BATCH_PRIMITIVES) * 2 * sizeof(SpriteVertex2d));
}

// Image corners carry texel numbers, which the program divides by the texture's allocated size;
// when triangles join them they become the coordinates toU/toV give, and nothing is divided.
TEST_F(Renderer2dTest, QuadTexelsAreDividedByTheAllocatedSizeOnce) {
    // This engine allocates textures larger than requested, as the comment on `small` shows, so
    // the texel divisors differ from the requested size.
    auto padded = std::make_shared<NullEngine>(640, 480, "GLSL", true);
    auto paddedRenderer = Renderer2d::create(padded, padded->createTarget(32, 32, FORMAT_ARGB));
    auto small = padded->createTexture(20, 10, FORMAT_ARGB); // allocated 32 x 16
    // Fetches the default effect's textured program and casts it to NullShader, so the uniforms
    // the renderer set can be read back.
    auto shader = std::dynamic_pointer_cast<NullShader>(effectShader(padded, *getDefaultEffect2d(), true));
    ASSERT_TRUE(paddedRenderer && shader);
    const SpriteVertex2d corners[4] = {
        {0, 0, 0xFFFFFFFF, 0, 0}, {20, 0, 0xFFFFFFFF, 20, 0}, {20, 10, 0xFFFFFFFF, 20, 10}, {0, 10, 0xFFFFFFFF, 0, 10}};
    const auto fan = vertices(4);
    // For quads alone, corner 2 keeps its texels (20,10) and the program divides by 32 and 16.
    // Once joined by a fan, the corner becomes 20/32 = 0.625 and 10/16 = 0.625 in
    // PositionColorTexture, and the divisors are 1.
    const struct Case {
        const char* name;
        bool withFan;
        int format;
        float u2, v2, divideU, divideV;
    } cases[] = {
        {"quads", false, Sprite2d, 20, 10, 32, 16},
        {"quads joined by a fan", true, PositionColorTexture, 20.0f / 32, 10.0f / 16, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        padded->draws.clear();
        ASSERT_TRUE(paddedRenderer->submitQuad(NORMAL, nullptr, small, corners));
        if (c.withFan) {
            ASSERT_TRUE(paddedRenderer->submit(TRIANGLE_FAN, NORMAL, nullptr, small, fan.data(), 4 * sizeof(Vertex2d)));
        }
        ASSERT_TRUE(paddedRenderer->flush());
        ASSERT_EQ(padded->draws.size(), 1u);
        EXPECT_EQ(padded->draws[0].format, c.format);
        const auto v = QvGraphicsTest::recordedVertices(padded->draws[0]);
        // Vertex 2 is the corner (20,10) in both cases, because the quad expands to (0,1,2) first.
        ASSERT_GE(v.size(), 3u);
        EXPECT_FLOAT_EQ(v[2].u, c.u2);
        EXPECT_FLOAT_EQ(v[2].v, c.v2);
        EXPECT_FLOAT_EQ(shader->floats[std::string("fTexDivisorU")], c.divideU);
        EXPECT_FLOAT_EQ(shader->floats[std::string("fTexDivisorV")], c.divideV);
    }
}
