// The 3D renderer on the null engine: one indexed draw per material, which effect draws it,
// one compiled program per effect type, what the built-in effects write, and the actor loop.
#include <gtest/gtest.h>

#include "ModelTestSupport.h"
#include "graphics/BasicEffect3d.h"
#include "graphics/FogEffect3d.h"
#include "graphics/NullEngine.h"
#include "graphics/Renderer3d.h"
#include "graphics/World.h"

using namespace QvGraphics;
using namespace QvGraphicsTest;

namespace {

// RecordingEffect reports whatever type id it was built with. It counts its createShader calls,
// appends its id to a shared log on each apply, keeps the last parameters it was given, and
// returns accept, so a test can make it refuse.
class RecordingEffect : public IEffect3d {
public:
    explicit RecordingEffect(std::uint32_t id, std::vector<std::uint32_t>& log) : id_(id), log_(log) {}
    std::uint32_t getTypeId() const override { return id_; }
    // Every call compiles a new program through the engine. The counter therefore shows how often
    // the renderer asked for a program, which is how the caching test tells reuse from
    // recompiling.
    std::shared_ptr<IShader> createShader(IEngine& engine) override {
        ++compiled;
        return engine.createShader("program", 7);
    }
    bool apply(IEngine&, IShader&, const EffectParams3d& params) override {
        log_.push_back(id_);
        last = params;
        return accept;
    }
    int compiled = 0;
    bool accept = true;
    EffectParams3d last;

private:
    std::uint32_t id_;
    // A reference into the fixture's vector, which must outlive the effect. Several effects share
    // one log, so the order of applies across effects can be read back.
    std::vector<std::uint32_t>& log_;
};

// The null engine records each draw instead of rasterising. The renderer is bound to that engine
// and a 64 x 64 target, and "two" is a model whose two materials each cover two triangles.
class Renderer3dTest : public ::testing::Test {
protected:
    std::shared_ptr<NullEngine> engine = std::make_shared<NullEngine>();
    std::shared_ptr<ITarget> target = engine->createTarget(64, 64, FORMAT_ARGB);
    Renderer3d renderer{engine, target};
    std::shared_ptr<Model> two = testModel(*engine, "two_materials.mqo");
    std::vector<std::uint32_t> log;
};

} // namespace

TEST_F(Renderer3dTest, EachMaterialIsOneIndexedDrawOfItsRun) {
    ASSERT_TRUE(two);
    // Empty braces give a default DrawState3d with no state effect, so each material uses its own
    // effect or falls back to the default.
    ASSERT_TRUE(renderer.drawModel({}, two));
    ASSERT_EQ(engine->draws.size(), 2u);
    for (std::uint32_t i = 0; i < 2; ++i) {
        const auto& d = engine->draws[i];
        EXPECT_TRUE(d.indexed);
        EXPECT_EQ(d.type, TRIANGLE_LIST);
        // Each draw begins at its own material's startIndex, so the model is drawn run by run and
        // never as one call over the whole index buffer.
        EXPECT_EQ(d.start, two->getMaterial(i).startIndex);
        EXPECT_EQ(d.primitives, 2u);
        EXPECT_EQ(d.target, target);
    }
    // After drawing, the engine still has the model's buffers bound; the comparison is by pointer.
    EXPECT_EQ(engine->getVertexBuffer(), two->getVertexBuffer());
    EXPECT_EQ(engine->getIndexBuffer(), two->getIndexBuffer());
}

TEST_F(Renderer3dTest, TheStatesEffectBeatsTheMaterialsWhichBeatsTheDefault) {
    auto materialEffect = std::make_shared<RecordingEffect>(101, log);
    auto stateEffect = std::make_shared<RecordingEffect>(102, log);
    // Only material 1 gets an effect. Material 0 keeps the default, which is not a RecordingEffect
    // and so leaves no entry in the log.
    two->setEffect(1, materialEffect);
    renderer.drawModel({}, two);
    EXPECT_EQ(log, (std::vector<std::uint32_t>{101}));
    EXPECT_EQ(engine->draws.size(), 2u); // material 0 with the default effect
    log.clear();
    DrawState3d state;
    state.effect = stateEffect;
    renderer.drawModel(state, two);
    // The state's effect overrides material 1's own effect 101 and is applied once per material.
    EXPECT_EQ(log, (std::vector<std::uint32_t>{102, 102}));
    // The parameters come from the state and the material.
    EXPECT_EQ(stateEffect->last.format, PositionNormalTexture);
    EXPECT_EQ(stateEffect->last.diffuse, two->getDiffuse(1));
    // Consistent with an identity world from the default state: the only element checked is the
    // first, which is 1.
    EXPECT_EQ(stateEffect->last.world.m[0][0], 1.0f);
}

TEST_F(Renderer3dTest, OneProgramPerEffectTypeFailuresRetried) {
    // Two distinct effect objects that share type id 7. Programs are kept per type id, so both
    // materials can end up using one program.
    auto a = std::make_shared<RecordingEffect>(7, log);
    auto b = std::make_shared<RecordingEffect>(7, log);
    two->setEffect(0, a);
    two->setEffect(1, b);
    // With shader creation failing, drawModel still returns true, but nothing is drawn and apply
    // never runs.
    engine->failShaders = true;
    EXPECT_TRUE(renderer.drawModel({}, two));
    EXPECT_TRUE(engine->draws.empty());
    EXPECT_TRUE(log.empty());
    engine->failShaders = false;
    renderer.drawModel({}, two);
    renderer.drawModel({}, two);
    // Trace: the first pass fails once per material (2 calls). The second pass compiles once, and
    // the other material reuses that program (3 calls). The third pass draws from the cache
    // without compiling.
    EXPECT_EQ(a->compiled + b->compiled, 3); // two failures, then one program shared by both
    // Two successful passes of two materials each give 4 draws.
    EXPECT_EQ(engine->draws.size(), 4u);
    // An effect refusing its parameters skips that material only.
    b->accept = false;
    // b refuses its parameters, so material 1 is skipped while material 0 still draws: 4 + 1 = 5.
    renderer.drawModel({}, two);
    EXPECT_EQ(engine->draws.size(), 5u);
}

TEST_F(Renderer3dTest, WithoutGlslNothingIsDrawn) {
    // An engine that reports HLSL instead of GLSL, paired with a renderer that has no target.
    auto hlsl = std::make_shared<NullEngine>(640, 480, "HLSL");
    Renderer3d other(hlsl, nullptr);
    auto model = testModel(*hlsl, "cube.mqo");
    // With no usable shader, drawModel still reports true, while drawBuffers below reports false;
    // neither issues a draw.
    EXPECT_TRUE(other.drawModel({}, model));
    EXPECT_FALSE(other.drawBuffers({}, model->getVertexBuffer(), model->getIndexBuffer(), model->getMaterial(0)));
    EXPECT_TRUE(hlsl->draws.empty());
}

TEST_F(Renderer3dTest, EmptyModelsAndBuffersAreRefused) {
    // A null model is refused before anything is bound.
    EXPECT_FALSE(renderer.drawModel({}, nullptr));
    EXPECT_EQ(engine->getVertexBuffer(), nullptr);
    // drawBuffers needs both buffers. With both given, it draws only the run of the material
    // passed in, here material 1.
    EXPECT_FALSE(renderer.drawBuffers({}, nullptr, two->getIndexBuffer(), two->getMaterial(0)));
    EXPECT_FALSE(renderer.drawBuffers({}, two->getVertexBuffer(), nullptr, two->getMaterial(0)));
    EXPECT_TRUE(renderer.drawBuffers({}, two->getVertexBuffer(), two->getIndexBuffer(), two->getMaterial(1)));
    ASSERT_EQ(engine->draws.size(), 1u);
    EXPECT_EQ(engine->draws[0].start, two->getMaterial(1).startIndex);
}

// The built-in effects are run directly against a NullShader, which records every uniform it is
// given in a map keyed by name.
TEST(Effect3d, TheBuiltInEffectsWriteTheirParameters) {
    NullEngine engine;
    auto texture = engine.createTexture(2, 2, FORMAT_ARGB);
    EffectParams3d params;
    params.diffuse = 0x80402010;
    // Each matrix is distinct, so each uniform can be told apart: the translation's z lands in
    // m[3][2], and the scaling puts 2 on the diagonal.
    params.world = translation(1, 2, 3);
    params.view = scaling(2, 2, 2);
    params.projection = rotationX(1);

    BasicEffect3d basic;
    EXPECT_EQ(basic.getTypeId(), 0u);
    auto shader = std::dynamic_pointer_cast<NullShader>(basic.createShader(engine));
    ASSERT_TRUE(shader);
    EXPECT_TRUE(basic.apply(engine, *shader, params));
    EXPECT_EQ(shader->ints["nTextured"], 0);
    EXPECT_EQ(shader->colors["dif"], 0x80402010u);
    EXPECT_EQ(shader->matrices["matWorld"].m[3][2], 3.0f);
    EXPECT_EQ(shader->matrices["matView"].m[0][0], 2.0f);
    EXPECT_EQ(shader->matrices["matProjection"].m[1][2], rotationX(1).m[1][2]);
    // Without a texture in slot 0, tBase is never written and nTextured is 0. Filling slot 0 sets
    // tBase and turns nTextured to 1.
    EXPECT_FALSE(shader->textures.count("tBase"));
    params.textures[0] = texture;
    basic.apply(engine, *shader, params);
    EXPECT_EQ(shader->ints["nTextured"], 1);
    EXPECT_EQ(shader->textures["tBase"], texture);

    // The fog effect is built with colour, near 10 and far 50. Its type id 10 differs from the
    // basic effect's 0, so the two never share a program.
    FogEffect3d fog(0xFF336699, 10, 50);
    EXPECT_EQ(fog.getTypeId(), 10u);
    auto fogShader = std::dynamic_pointer_cast<NullShader>(fog.createShader(engine));
    ASSERT_TRUE(fogShader);
    // Changed after createShader yet still seen at apply, so fogFar reads 80 instead of 50.
    fog.setFogFar(80);
    EXPECT_TRUE(fog.apply(engine, *fogShader, params));
    EXPECT_EQ(fogShader->colors["fogColor"], 0xFF336699u);
    EXPECT_EQ(fogShader->floats["fogNear"], 10.0f);
    EXPECT_EQ(fogShader->floats["fogFar"], 80.0f);
    // Besides the fog values, the fog effect also writes the diffuse colour, just as the basic
    // effect does.
    EXPECT_EQ(fogShader->colors["dif"], 0x80402010u);

    NullEngine hlsl(640, 480, "HLSL");
    // On the HLSL engine, both built-in effects return no shader.
    EXPECT_FALSE(basic.createShader(hlsl));
    EXPECT_FALSE(fog.createShader(hlsl));
}

// The camera sits at the origin looking along +z, with the far plane at 100. The actor at z = -10
// is behind it, the hidden one is invisible, and the one at z = 20 has the lowest priority.
TEST_F(Renderer3dTest, TheWorldDrawsVisibleActorsInViewByPriority) {
    auto cube = testModel(*engine, "cube.mqo");
    World world;
    auto inView = world.createActor(two);
    auto behind = world.createActor(cube);
    auto hidden = world.createActor(cube);
    auto first = world.createActor(cube);
    inView->setPosition({0, 0, 10});
    behind->setPosition({0, 0, -10});
    hidden->setPosition({0, 0, 10});
    hidden->setVisible(false);
    first->setPosition({0, 0, 20});
    // A priority of -1 makes this actor draw before the nearer default-priority actor.
    first->setPriority(-1);
    const Matrix4 view = lookAtLH({0, 0, 0}, {0, 0, 1}, {0, 1, 0});
    const Matrix4 projection = perspectiveFovLH(1.0471976f, 1.0f, 1.0f, 100.0f);
    ASSERT_TRUE(renderer.drawWorld(world, view, projection));
    // The cube first (priority -1, one material), then the two-material model; the actor
    // behind the camera and the invisible one cost nothing.
    ASSERT_EQ(engine->draws.size(), 3u);
    // The cube comes first as one 12-triangle draw, followed by the two 2-triangle material runs
    // of the model.
    EXPECT_EQ(engine->draws[0].primitives, 12u);
    EXPECT_EQ(engine->draws[1].primitives, 2u);
    EXPECT_EQ(engine->draws[2].primitives, 2u);

    engine->draws.clear();
    // With clipping off, the view test is skipped, so the actor behind the camera is drawn as
    // well: 3 + 1 = 4.
    behind->setClipping(false);
    renderer.drawWorld(world, view, projection);
    EXPECT_EQ(engine->draws.size(), 4u);
}

TEST_F(Renderer3dTest, AnActorCoveringTheViewWithAllCornersOutsideIsCulled) {
    // A floor far larger than the view, seen from straight above its centre: no corner of its
    // box is inside the view although its faces fill it.
    World world;
    // The quad is turned a quarter turn about x and stretched 1000 times along x and z. The camera
    // sits 10 above it and looks straight down.
    auto floor = world.createActor(testModel(*engine, "textured_quad.mqo"));
    floor->setRotation({std::numbers::pi_v<float> / 2, 0, 0});
    floor->setScale({1000, 1, 1000});
    const Matrix4 view = lookAtLH({0, 10, 0}, {0, 0, 0}, {0, 0, 1});
    const Matrix4 projection = perspectiveFovLH(1.0471976f, 1.0f, 1.0f, 100.0f);
    renderer.drawWorld(world, view, projection);
    // The actor is culled because every corner of its box lies outside the view, even though its
    // faces fill the view. Turning clipping off draws it.
    EXPECT_TRUE(engine->draws.empty());
    floor->setClipping(false);
    renderer.drawWorld(world, view, projection);
    EXPECT_EQ(engine->draws.size(), 1u);
}
