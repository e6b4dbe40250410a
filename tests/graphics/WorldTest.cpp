// Worlds, actors and the camera: drawing order, release, independent materials, and the
// placement and view arithmetic.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "ModelTestSupport.h"
#include "graphics/Camera.h"
#include "graphics/NullEngine.h"
#include "graphics/World.h"

using namespace QvGraphics;
using namespace QvGraphicsTest;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

void expectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

class WorldTest : public ::testing::Test {
protected:
    NullEngine engine;
    std::shared_ptr<Model> cube = testModel(engine, "cube.mqo");
    World world;
};

} // namespace

TEST_F(WorldTest, ActorsComeInAscendingPriority) {
    auto a = world.createActor(cube);
    auto b = world.createActor(cube);
    auto c = world.createActor(cube);
    ASSERT_TRUE(a && b && c);
    a->setPriority(5);
    b->setPriority(-1);
    EXPECT_EQ(world.getActors(), (std::vector<std::shared_ptr<IActor>>{b, c, a}));
    c->setPriority(5); // equal priorities keep the order they were made in
    EXPECT_EQ(world.getActors(), (std::vector<std::shared_ptr<IActor>>{b, a, c}));
}

TEST_F(WorldTest, ReleasedAndDroppedActorsLeave) {
    auto a = world.createActor(cube);
    auto b = world.createActor(cube);
    auto c = world.createActor(cube);
    b->release();
    EXPECT_TRUE(b->isReleased());
    c.reset();
    EXPECT_EQ(world.getActors(), (std::vector<std::shared_ptr<IActor>>{a}));
    // The released actor lives on while held, still released.
    EXPECT_TRUE(b->isReleased());
    EXPECT_EQ(world.getActors().size(), 1u);
}

TEST_F(WorldTest, ActorsNeedADrawableModelAndGetTheirOwnMaterials) {
    EXPECT_FALSE(world.createActor(nullptr));
    auto empty = std::make_shared<Model>(cube->getVertexBuffer(), cube->getIndexBuffer(), std::vector<ModelMaterial>{});
    EXPECT_FALSE(world.createActor(empty));

    auto a = world.createActor(cube);
    auto b = world.createActor(cube);
    EXPECT_NE(a->getModel(), cube);
    EXPECT_EQ(a->getModel()->getVertexBuffer(), cube->getVertexBuffer());
    EXPECT_TRUE(a->setDiffuse(0, 0xFF0000FF));
    EXPECT_EQ(a->getDiffuse(0), 0xFF0000FFu);
    EXPECT_EQ(b->getDiffuse(0), 0xFFFFFFFFu);
    EXPECT_EQ(cube->getDiffuse(0), 0xFFFFFFFFu);
    EXPECT_FALSE(a->setDiffuse(1, 0));
    EXPECT_EQ(a->getMaterialCount(), 1u);
}

TEST_F(WorldTest, TheWorldMatrixRotatesXYZThenScalesThenMoves) {
    auto actor = world.createActor(cube);
    EXPECT_TRUE(actor->isVisible());
    EXPECT_TRUE(actor->isClipping());
    expectNear(actor->getScale(), {1, 1, 1});

    actor->setRotation({0, kPi / 2, 0});
    actor->setPosition({10, 0, 0});
    expectNear(transformCoord({0, 0, 1}, actor->getWorldMatrix()), {11, 0, 0});

    // The scale applies along the world axes, after the rotation.
    actor->setPosition({0, 0, 0});
    actor->setRotation({0, 0, kPi / 2});
    actor->setScale({2, 1, 1});
    expectNear(transformCoord({0, 1, 0}, actor->getWorldMatrix()), {-2, 0, 0});

    actor->setRotation({0, 0, 0});
    actor->setScale({1, 1, 1});
    actor->setPosition({3, 4, 5});
    const Box3d corners = actor->getWorldBounds();
    expectNear(corners[0], {2, 3, 4});
    expectNear(corners[7], {4, 5, 6});
}

TEST(Camera, TheDefaultCameraLooksDownZFromTheOrigin) {
    Camera camera(640.0f / 480.0f);
    const Matrix4 viewProjection = camera.getViewMatrix() * camera.getProjectionMatrix();
    // On the axis: the centre of the target; at the near and far distances: depth 0 and 1.
    expectNear(transformCoord({0, 0, 10}, viewProjection), {0, 0, transformCoord({0, 0, 10}, viewProjection).z});
    EXPECT_NEAR(transformCoord({0, 0, 1}, viewProjection).z, 0.0f, 1e-6f);
    EXPECT_NEAR(transformCoord({0, 0, 5000}, viewProjection).z, 1.0f, 1e-6f);
    // The top edge of a 60 degree view at distance d is d tan 30 up; x is stretched by the aspect.
    const float up = 10.0f * std::tan(kPi / 6);
    expectNear(transformCoord({0, up, 10}, viewProjection), {0, 1, transformCoord({0, up, 10}, viewProjection).z});
    EXPECT_NEAR(transformCoord({up * 4 / 3, 0, 10}, viewProjection).x, 1.0f, 1e-5f);
    // Left-handed: +x is to the right of a camera looking down +z.
    EXPECT_GT(transformCoord({1, 0, 10}, viewProjection).x, 0.0f);
}

TEST(Camera, LooksFromAnywhereAndFallsBackToAFiniteAspect) {
    Camera camera(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(camera.getAspect(), 4.0f / 3.0f);
    EXPECT_FLOAT_EQ(Camera(0.0f).getAspect(), 4.0f / 3.0f);
    EXPECT_EQ(camera.getFov(), 1.0471976f);
    camera.setPosition({0, 10, 0});
    camera.setLook({0, 0, 0});
    camera.setUp({0, 0, 1});
    // Looking down from above with +z up on the screen: the point ahead (+z) is above the centre.
    const Matrix4 vp = camera.getViewMatrix() * camera.getProjectionMatrix();
    const Vector3 ahead = transformCoord({0, 0, 1}, vp);
    EXPECT_NEAR(ahead.x, 0.0f, 1e-6f);
    EXPECT_GT(ahead.y, 0.0f);
    // A camera whose up is along its view has no defined sideways direction; the matrix
    // stays finite (zero rows) rather than NaN.
    camera.setUp({0, -1, 0});
    const Matrix4 view = camera.getViewMatrix();
    for (const auto& row : view.m)
        for (float f : row) EXPECT_TRUE(std::isfinite(f));
}
