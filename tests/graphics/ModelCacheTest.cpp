// The model cache: reuse by exact path, and the reset rule of its budget.
#include <gtest/gtest.h>

#include "graphics/Model.h"
#include "graphics/ModelCache.h"
#include "graphics/NullEngine.h"

using namespace QvGraphics;

namespace {

// A model counting `bytes` against the budget (vertex bytes; no index, no texture).
std::shared_ptr<IModel> modelOf(IEngine& engine, std::uint32_t bytes) {
    auto vertices = engine.createVertexBuffer(PositionNormalTexture, STORAGE_DEVICE);
    std::vector<std::uint8_t> zeros(bytes);
    vertices->append(zeros.data(), zeros.size());
    return std::make_shared<Model>(vertices, engine.createIndexBuffer(INDEX_16, STORAGE_DEVICE),
                                   std::vector<ModelMaterial>(1));
}

} // namespace

// Two 64-byte models end up cached, one for each spelling of the path, so 128 bytes are in use.
TEST(ModelCache, TheSamePathGivesTheSameModel) {
    NullEngine engine;
    ModelCache cache;
    int loads = 0;
    const auto loader = [&](const std::u16string&) { ++loads; return modelOf(engine, 64); };
    auto a = cache.get(u"models/cube.mqo", loader);
    ASSERT_TRUE(a);
    EXPECT_EQ(cache.get(u"models/cube.mqo", loader), a);
    EXPECT_EQ(loads, 1);
    EXPECT_NE(cache.get(u"models/Cube.mqo", loader), a); // letter case counts
    EXPECT_EQ(loads, 2);
    EXPECT_EQ(cache.getUsed(), 128u);
}

// A null from the loader is not stored: the second get calls the loader again, and the cache stays
// empty.
TEST(ModelCache, AFailedLoadIsNotRemembered) {
    ModelCache cache;
    int loads = 0;
    const auto loader = [&](const std::u16string&) -> std::shared_ptr<IModel> { ++loads; return nullptr; };
    EXPECT_FALSE(cache.get(u"none.mqo", loader));
    EXPECT_FALSE(cache.get(u"none.mqo", loader));
    EXPECT_EQ(loads, 2);
    EXPECT_EQ(cache.getCount(), 0u);
}

// With a budget of 1000, a and b use 960. A second get of a returns the cached model without
// loading, since sized(1) would give a new one. Adding c would reach 1024, so everything is
// emptied first and c alone is kept.
TEST(ModelCache, GoingOverTheBudgetEmptiesEverythingFirst) {
    NullEngine engine;
    ModelCache cache(1000);
    const auto sized = [&](std::uint32_t bytes) {
        return [&engine, bytes](const std::u16string&) { return modelOf(engine, bytes); };
    };
    auto a = cache.get(u"a", sized(640));
    auto b = cache.get(u"b", sized(320));
    EXPECT_EQ(cache.getUsed(), 960u);
    EXPECT_EQ(cache.get(u"a", sized(1)), a);
    auto c = cache.get(u"c", sized(64)); // 1024 > 1000: a and b go
    EXPECT_EQ(cache.getCount(), 1u);
    EXPECT_EQ(cache.getUsed(), 64u);
    EXPECT_NE(cache.get(u"a", sized(640)), a);
    // A model larger than the whole budget is still cached, on its own.
    auto huge = cache.get(u"huge", sized(4096));
    // The reloaded a (640) plus c (64) make 704. Adding huge pushes the total past 1000, so the
    // cache empties and keeps only huge.
    EXPECT_EQ(cache.getCount(), 1u);
    EXPECT_EQ(cache.get(u"huge", sized(1)), huge);
    EXPECT_EQ(cache.getUsed(), 4096u);
}

// Three texture slots are set across two materials, and each is counted on its own even though
// they hold one texture. That gives 32 vertex bytes plus 3 x 8 x 4 texels at 4 bytes each, 416 in
// all.
TEST(ModelCache, TexturesCountFourBytesATexel) {
    NullEngine engine;
    auto model = modelOf(engine, 32);
    auto texture = engine.createTexture(8, 4, FORMAT_ARGB);
    model->addMaterial({});
    model->setTexture(0, 0, texture);
    model->setTexture(0, 3, texture);
    model->setTexture(1, 1, texture);
    EXPECT_EQ(ModelCache::sizeOf(*model), 32u + 3 * 8 * 4 * 4);
}
