// Vertex layouts and primitive vertex counts.
#include <gtest/gtest.h>

#include "graphics/Types.h"

using namespace QvGraphics;

// Offsets are in bytes within one vertex, with -1 meaning the field is absent. For example, format
// 4 holds a position of 12 bytes, a normal at 12, a colour of 4 bytes at 24 and a texture
// coordinate at 28, for a stride of 36.
TEST(Types, VertexLayoutsMatchTheFormatTable) {
    struct Case { int format, stride, normal, color, texCoord, weights, indices, positionSize = 3; bool texels = false; };
    const Case cases[] = {
        {1, 16, -1, 12, -1, -1, -1}, {2, 24, -1, 12, 16, -1, -1}, {3, 28, 12, 24, -1, -1, -1},
        {4, 36, 12, 24, 28, -1, -1}, {5, 32, 12, -1, 24, -1, -1}, {6, 28, -1, -1, -1, 12, 24},
        {7, 40, 28, -1, -1, 12, 24}, {8, 32, -1, 28, -1, 12, 24}, {9, 44, 28, 40, -1, 12, 24},
        {10, 52, 28, 40, 44, 12, 24}, {0, 0, -1, -1, -1, -1, -1}, {12, 0, -1, -1, -1, -1, -1},
        // The 2D batch's image corners: x, y, colour, two 16-bit texel numbers.
        {11, 16, -1, 8, 12, -1, -1, 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        const auto l = vertexLayout(c.format);
        EXPECT_EQ(l.stride, c.stride);
        // Position sits at offset 0 in every known format; unknown formats 0 and 12 give stride 0
        // and -1 for every field.
        EXPECT_EQ(l.position, c.stride ? 0 : -1);
        EXPECT_EQ(l.normal, c.normal);
        EXPECT_EQ(l.color, c.color);
        EXPECT_EQ(l.texCoord, c.texCoord);
        EXPECT_EQ(l.blendWeights, c.weights);
        EXPECT_EQ(l.blendIndices, c.indices);
        EXPECT_EQ(l.positionSize, c.positionSize);
        EXPECT_EQ(l.texelCoords, c.texels);
    }
}

// Lists need k vertices per primitive. Strips and fans share vertices, so 5 line-strip segments
// need 6 vertices and 5 triangles need 7.
TEST(Types, VerticesForPrimitives) {
    EXPECT_EQ(verticesForPrimitives(POINT_LIST, 5), 5u);
    EXPECT_EQ(verticesForPrimitives(LINE_LIST, 5), 10u);
    EXPECT_EQ(verticesForPrimitives(LINE_STRIP, 5), 6u);
    EXPECT_EQ(verticesForPrimitives(TRIANGLE_LIST, 5), 15u);
    EXPECT_EQ(verticesForPrimitives(TRIANGLE_STRIP, 5), 7u);
    EXPECT_EQ(verticesForPrimitives(TRIANGLE_FAN, 5), 7u);
    // An unknown type, like a count of zero, needs no vertices.
    EXPECT_EQ(verticesForPrimitives(7, 5), 0u);
    EXPECT_EQ(verticesForPrimitives(TRIANGLE_LIST, 0), 0u);
}
