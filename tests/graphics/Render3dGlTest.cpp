// 3D drawing through OpenGL, read back pixel by pixel: models land where and as large as the
// matrices say, the right way up; the light and fog follow their formulas; culling, priority,
// visibility and depth decide what shows.
#include "GlFixture.h"

#include <cmath>
#include <numbers>

#include "ModelTestSupport.h"
#include "graphics/FogEffect3d.h"
#include "graphics/ModelData.h"
#include "graphics/Renderer3d.h"
#include "graphics/World.h"

using namespace QvGraphics;
using namespace QvGraphicsTest;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr std::uint16_t kSide = 64;

class Render3dGlTest : public GlFixture {
protected:
    void SetUp() override {
        GlFixture::SetUp();
        target = engine->createTarget(kSide, kSide, FORMAT_ARGB);
        ASSERT_TRUE(target);
        renderer = std::make_unique<Renderer3d>(engine, target);
        renderer->clear(0xFF000000);
        renderer->clearDepth(1.0f);
    }

    Color pixel(int x, int y) {
        auto texture = target->getTexture();
        auto bits = texture->lock();
        Color c;
        std::memcpy(&c, bits->pixelAt(std::uint32_t(x), std::uint32_t(y)), 4);
        texture->unlock();
        return c;
    }

    // The pixel a world point lands on.
    static void project(Vector3 p, const Matrix4& viewProjection, int& x, int& y) {
        const Vector3 ndc = transformCoord(p, viewProjection);
        x = int(std::floor((ndc.x + 1) / 2 * kSide));
        y = int(std::floor((1 - ndc.y) / 2 * kSide));
    }

    // An 8 x 8 texture: red top left, green top right, blue bottom left, white bottom right.
    std::shared_ptr<ITexture> quadrants() {
        auto t = engine->createTexture(8, 8, FORMAT_ARGB);
        auto b = t->lock();
        for (std::uint32_t y = 0; y < 8; ++y)
            for (std::uint32_t x = 0; x < 8; ++x) {
                const Color c = y < 4 ? (x < 4 ? 0xFFFF0000 : 0xFF00FF00) : (x < 4 ? 0xFF0000FF : 0xFFFFFFFF);
                std::memcpy(b->pixelAt(x, y), &c, 4);
            }
        t->unlock();
        return t;
    }

    // A square of side 2 facing the camera (normal -z) with every vertex normal set to `normal`.
    std::shared_ptr<Model> square(Vector3 normal, Color diffuse) {
        const ModelVertex corners[4] = {{-1, 1, 0, normal.x, normal.y, normal.z, 0, 0},
                                        {1, 1, 0, normal.x, normal.y, normal.z, 1, 0},
                                        {1, -1, 0, normal.x, normal.y, normal.z, 1, 1},
                                        {-1, -1, 0, normal.x, normal.y, normal.z, 0, 1}};
        std::vector<ModelVertex> v = {corners[0], corners[1], corners[2], corners[0], corners[2], corners[3]};
        std::vector<ModelDataMaterial> m(1);
        m[0].diffuse = diffuse;
        ModelData data(std::move(v), {{0, {0, 1, 2}}, {0, {3, 4, 5}}}, std::move(m));
        return Model::create(*engine, data, u"", nullptr);
    }

    // A camera at (0, 0, -distance) looking at the origin with a 90 degree view: the square at
    // the origin covers the middle half of the target in both directions.
    static DrawState3d frontView(float distance = 2.0f) {
        DrawState3d state;
        state.view = lookAtLH({0, 0, -distance}, {0, 0, 0}, {0, 1, 0});
        state.projection = perspectiveFovLH(kPi / 2, 1.0f, 1.0f, 1000.0f);
        return state;
    }

    std::shared_ptr<ITarget> target;
    std::unique_ptr<Renderer3d> renderer;
};

const float kHalfLambertFront = 0.5f + 0.5f / std::sqrt(3.0f); // normal (0, 0, -1)

} // namespace

TEST_F(Render3dGlTest, AModelLandsWhereTheMatricesSayTheRightWayUp) {
    auto texture = quadrants();
    auto model = testModel(*engine, "textured_quad.mqo", [&](const std::u16string& path) {
        return path == u"models/quadrants.png" ? texture : nullptr;
    });
    ASSERT_TRUE(model);
    ASSERT_TRUE(renderer->drawModel(frontView(), model));
    // The square spans x and y from -0.5 to 0.5 after projection: pixels 16 to 47.
    const Color black = 0xFF000000;
    for (int i : {16, 47}) {
        EXPECT_NE(pixel(i, 32), black) << i;
        EXPECT_NE(pixel(32, i), black) << i;
    }
    for (int i : {15, 48}) {
        EXPECT_EQ(pixel(i, 32), black) << i;
        EXPECT_EQ(pixel(32, i), black) << i;
    }
    // The texture's top left is on the target's top left: neither upside down nor mirrored.
    const int lit = int(std::lround(255 * kHalfLambertFront));
    EXPECT_TRUE(near(pixel(20, 20), makeColor(255, std::uint8_t(lit), 0, 0), 2));
    EXPECT_TRUE(near(pixel(43, 20), makeColor(255, 0, std::uint8_t(lit), 0), 2));
    EXPECT_TRUE(near(pixel(20, 43), makeColor(255, 0, 0, std::uint8_t(lit)), 2));
    EXPECT_TRUE(near(pixel(43, 43), makeColor(255, std::uint8_t(lit), std::uint8_t(lit), std::uint8_t(lit)), 2));

    // Without its texture the same material draws its plain lit colour.
    renderer->clear(black);
    renderer->clearDepth(1.0f);
    model->setTexture(0, 0, nullptr);
    renderer->drawModel(frontView(), model);
    EXPECT_TRUE(near(pixel(20, 20), makeColor(255, std::uint8_t(lit), std::uint8_t(lit), std::uint8_t(lit)), 2));
}

TEST_F(Render3dGlTest, TheLightIsHalfLambert) {
    const Vector3 towardsLight = normalize({1, 1, -1});
    struct Case {
        Vector3 normal;
        int expected;
    } cases[] = {
        {towardsLight, 128},                                              // full brightness
        {{-towardsLight.x, -towardsLight.y, -towardsLight.z}, 64},       // turned away: half
        {{0, 0, -1}, int(std::lround(128 * kHalfLambertFront))},
        {{0, 0, 0}, 64},                                                  // no normal: unlit half
    };
    for (const auto& c : cases) {
        renderer->clear(0xFF000000);
        renderer->clearDepth(1.0f);
        auto model = square(c.normal, 0xFF808080);
        ASSERT_TRUE(renderer->drawModel(frontView(), model));
        const auto v = std::uint8_t(c.expected);
        EXPECT_TRUE(near(pixel(32, 32), makeColor(255, v, v, v), 1)) << c.expected;
    }
}

TEST_F(Render3dGlTest, TheCubesFaceTowardsTheLightIsBrighterThanItsSide) {
    World world;
    auto cube = world.createActor(testModel(*engine, "cube.mqo"));
    ASSERT_TRUE(cube);
    // From the front left: the front face (normal -z) and the left face (normal -x) show.
    const Matrix4 view = lookAtLH({-3, 0.5f, -3}, {0, 0, 0}, {0, 1, 0});
    const Matrix4 projection = perspectiveFovLH(kPi / 3, 1.0f, 1.0f, 100.0f);
    renderer->drawWorld(world, view, projection);
    int fx, fy, lx, ly;
    project({0, 0, -1}, view * projection, fx, fy);
    project({-1, 0, 0}, view * projection, lx, ly);
    EXPECT_GT(fx, lx); // the front face is to the right of the left face
    const auto front = std::uint8_t(std::lround(255 * kHalfLambertFront));
    EXPECT_TRUE(near(pixel(fx, fy), makeColor(255, front, front, front), 1));
    EXPECT_TRUE(near(pixel(lx, ly), makeColor(255, 128, 128, 128), 1));
}

TEST_F(Render3dGlTest, FogBlendsByViewDepth) {
    const auto lit = std::uint8_t(std::lround(255 * kHalfLambertFront));
    const auto half = std::uint8_t(std::lround((255 + lit) / 2.0));
    const auto halfDark = std::uint8_t(std::lround(lit / 2.0));
    struct Case {
        float depth;
        Color fog;
        Color expected;
    } cases[] = {
        {5, 0xFFFF0000, makeColor(255, lit, lit, lit)},      // nearer than fogNear: untouched
        {30, 0xFFFF0000, makeColor(255, half, halfDark, halfDark)}, // halfway between 10 and 50
        {100, 0xFFFF0000, 0xFFFF0000},                       // beyond fogFar: the fog colour
        {100, 0x00FF0000, 0xFF0000FF},                       // a transparent fog leaves the background
    };
    // Facing the camera, so that scaling in x and y leaves the normal alone.
    auto model = square({0, 0, -1}, 0xFFFFFFFF);
    for (const auto& c : cases) {
        renderer->clear(0xFF0000FF);
        renderer->clearDepth(1.0f);
        DrawState3d state = frontView();
        state.view = lookAtLH({0, 0, 0}, {0, 0, 1}, {0, 1, 0});
        // Scaled with its distance so that it always covers the middle of the target.
        state.world = scaling(c.depth, c.depth, 1) * translation(0, 0, c.depth);
        state.effect = std::make_shared<FogEffect3d>(c.fog, 10.0f, 50.0f);
        ASSERT_TRUE(renderer->drawModel(state, model));
        EXPECT_TRUE(near(pixel(32, 32), c.expected, 2)) << c.depth;
    }
}

TEST_F(Render3dGlTest, PriorityVisibilityCullingAndDepthDecideWhatShows) {
    World world;
    auto model = square(normalize({1, 1, -1}), 0xFFFFFFFF);
    auto red = world.createActor(model);
    auto green = world.createActor(model);
    red->setDiffuse(0, 0xFFFF0000);
    green->setDiffuse(0, 0xFF00FF00);
    const DrawState3d view = frontView();
    const auto draw = [&] {
        renderer->clear(0xFF000000);
        renderer->drawWorld(world, view.view, view.projection);
        return pixel(32, 32);
    };
    // At the same place the later-drawn (higher priority) actor wins.
    red->setPriority(1);
    EXPECT_EQ(draw(), 0xFFFF0000u);
    green->setPriority(2);
    EXPECT_EQ(draw(), 0xFF00FF00u);
    green->setVisible(false);
    EXPECT_EQ(draw(), 0xFFFF0000u);
    // A nearer actor drawn first hides a farther one drawn after it.
    green->setVisible(true);
    green->setPosition({0, 0, 1});
    EXPECT_EQ(draw(), 0xFFFF0000u);
    // Turned away from the camera, a face is not drawn.
    red->setRotation({0, kPi, 0});
    EXPECT_EQ(draw(), 0xFF00FF00u);
    // Outside the view: culled, no draw call at all.
    red->setPosition({100, 0, 0});
    green->setPosition({-100, 0, 0});
    const auto calls = engine->getDrawCalls();
    EXPECT_EQ(draw(), 0xFF000000u);
    EXPECT_EQ(engine->getDrawCalls(), calls);
}

TEST_F(Render3dGlTest, DrawingTwoWorldsClearsOnlyTheDepthBetween) {
    auto model = square({0, 0, -1}, 0xFFFFFFFF);
    World nearWorld, farWorld;
    auto a = nearWorld.createActor(model);
    auto b = farWorld.createActor(model);
    a->setDiffuse(0, 0xFFFF0000);
    a->setScale({0.5f, 0.5f, 1}); // pixels 24 to 39
    b->setDiffuse(0, 0xFF00FF00);
    b->setPosition({0, 0, 1}); // farther than a, yet drawn over it: the depth was cleared
    b->setScale({0.25f, 0.25f, 1});
    const DrawState3d view = frontView();
    renderer->drawWorld(nearWorld, view.view, view.projection);
    renderer->drawWorld(farWorld, view.view, view.projection);
    const auto lit = std::uint8_t(std::lround(255 * kHalfLambertFront));
    EXPECT_TRUE(near(pixel(32, 32), makeColor(255, 0, lit, 0), 1));
    EXPECT_TRUE(near(pixel(26, 32), makeColor(255, lit, 0, 0), 1)); // the first world's drawing stays around it
}
