// Vertex and index buffer storage: counts, field accessors per format, clear and append, and
// what index buffers work out about their indices for the backends.
#include <gtest/gtest.h>

#include <vector>

#include "graphics/IndexBuffer.h"
#include "graphics/VertexBuffer.h"

using namespace QvGraphics;

// The accessors reach the same field offsets as the layout table, for the formats that have named
// constants.
TEST(VertexBuffer, AccessorsPointAtTheFieldsOfEachFormat) {
    struct Case { int format; int weights, indices, normal, color, texCoord; };
    const Case cases[] = {
        {PositionColor, -1, -1, -1, 12, -1},
        {PositionColorTexture, -1, -1, -1, 12, 16},
        {PositionNormalColorTexture, -1, -1, 12, 24, 28},
        {PositionNormalTexture, -1, -1, 12, -1, 24},
        {SkinnedNormal, 12, 24, 28, -1, -1},
        {SkinnedNormalColorTexture, 12, 24, 28, 40, 44},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        VertexBuffer vb(c.format, STORAGE_CLIENT);
        const std::uint32_t stride = vb.getStride();
        std::vector<std::uint8_t> bytes(stride * 3);
        ASSERT_TRUE(vb.append(bytes.data(), bytes.size()));
        EXPECT_EQ(vb.getCount(), 3u);
        EXPECT_EQ(vb.getSize(), stride * 3);
        std::uint8_t* base = vb.vertexAt(0);
        // Offsets are taken from vertex 1's start, so an accessor called with index 1 must step a
        // whole stride. A null pointer maps to -1 so it can be compared with absent fields.
        auto offset = [&](std::uint8_t* p) { return p ? int(p - base) - int(stride) : -1; };
        EXPECT_EQ(vb.positionAt(1), base + stride);
        EXPECT_EQ(offset(vb.blendWeightsAt(1)), c.weights);
        EXPECT_EQ(offset(vb.blendIndicesAt(1)), c.indices);
        EXPECT_EQ(offset(vb.normalAt(1)), c.normal);
        EXPECT_EQ(offset(vb.colorAt(1)), c.color);
        EXPECT_EQ(offset(vb.texCoordAt(1)), c.texCoord);
        // One past the last vertex yields null.
        EXPECT_EQ(vb.vertexAt(3), nullptr);
    }
}

// Stride 0 means the appended bytes form no vertex, so the count stays 0 and every accessor
// returns null.
TEST(VertexBuffer, UnknownFormatHasNoVertices) {
    VertexBuffer vb(0, STORAGE_CLIENT);
    const std::uint8_t bytes[64] = {};
    EXPECT_TRUE(vb.append(bytes, sizeof(bytes)));
    EXPECT_EQ(vb.getStride(), 0u);
    EXPECT_EQ(vb.getCount(), 0u);
    EXPECT_EQ(vb.vertexAt(0), nullptr);
    EXPECT_EQ(vb.colorAt(0), nullptr);
}

TEST(VertexBuffer, ClearEmptiesAndChangesAreCounted) {
    VertexBuffer vb(PositionColor, STORAGE_DEVICE);
    const std::uint8_t bytes[32] = {};
    // A null source is refused.
    EXPECT_FALSE(vb.append(nullptr, 4));
    auto r = vb.revision();
    vb.append(bytes, sizeof(bytes));
    EXPECT_NE(vb.revision(), r);
    r = vb.revision();
    // Any call that hands out a writable address counts as a change, even if nothing is written.
    vb.colorAt(1); // a writable address may change the bytes
    EXPECT_NE(vb.revision(), r);
    vb.clear();
    EXPECT_EQ(vb.getCount(), 0u);
    EXPECT_EQ(vb.getSize(), 0u);
}

TEST(IndexBuffer, SizesAndAccess) {
    struct Case { int format; std::uint32_t size; };
    // Format 3 is not an index format, so its index size is 0 and its count is 0.
    for (auto c : {Case{INDEX_16, 2}, Case{INDEX_32, 4}, Case{3, 0}}) {
        SCOPED_TRACE(c.format);
        IndexBuffer ib(c.format, STORAGE_CLIENT);
        const std::uint8_t bytes[8] = {1, 0, 2, 0, 3, 0, 4, 0};
        ib.append(bytes, sizeof(bytes));
        EXPECT_EQ(ib.getIndexSize(), c.size);
        // Eight bytes hold four 16-bit indices or two 32-bit ones.
        EXPECT_EQ(ib.getCount(), c.size ? 8 / c.size : 0);
        EXPECT_EQ(ib.indexAt(ib.getCount()), nullptr);
        if (c.size) {
            EXPECT_EQ(ib.indexAt(1), ib.indexAt(0) + c.size);
        }
    }
}

namespace {

// Sizes the append by element width, so the same index list can fill either a 16-bit or a 32-bit
// buffer.
template <typename T>
IndexBuffer buffer(int format, const std::vector<T>& indices) {
    IndexBuffer b(format, STORAGE_DEVICE);
    b.append(indices.data(), indices.size() * sizeof(T));
    return b;
}

} // namespace

// repeatsQuads holds when each group of six indices forms two triangles over corners 4n to 4n+3 of
// quad n, in either winding. A stray corner such as 8 in quad 1, or a length that is not a
// multiple of six, breaks it.
TEST(IndexBuffer, KnowsItsLargestIndexAndWhetherItRepeatsQuads) {
    const struct Case {
        const char* name;
        std::vector<std::uint32_t> indices;
        std::uint32_t largest;
        bool quads;
    } cases[] = {
        {"three quads", {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7, 8, 9, 10, 8, 10, 11}, 11, true},
        {"another winding", {0, 2, 1, 2, 3, 1, 4, 6, 5, 6, 7, 5}, 7, true},
        {"empty", {}, 0, false},
        {"a triangle", {0, 1, 2}, 2, false},
        {"a second quad on other corners", {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 8}, 8, false},
        {"the first quad past four corners", {0, 1, 2, 0, 2, 4, 4, 5, 6, 4, 6, 8}, 8, false},
        {"a quad short by one index", {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6}, 6, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint16_t> narrow(c.indices.begin(), c.indices.end());
        // Each case is checked at both index widths.
        for (const IndexBuffer& b : {buffer(INDEX_16, narrow), buffer(INDEX_32, c.indices)}) {
            EXPECT_EQ(b.largestIndex(), c.largest);
            EXPECT_EQ(b.repeatsQuads(), c.quads);
        }
    }
    // Worked out again once the indices change.
    IndexBuffer b = buffer(INDEX_16, std::vector<std::uint16_t>{0, 1, 2, 0, 2, 3});
    EXPECT_TRUE(b.repeatsQuads());
    *reinterpret_cast<std::uint16_t*>(b.indexAt(5)) = 9;
    EXPECT_FALSE(b.repeatsQuads());
    EXPECT_EQ(b.largestIndex(), 9u);
}
