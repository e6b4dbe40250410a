// Vertex layouts of the vertex formats and primitive vertex counts.
#include "graphics/Types.h"

namespace QvGraphics {

// The fields are stride, position, normal, colour, texture coordinate, blend weights and blend
// indices. PositionColorTexture has 12 bytes of position, a colour at 12 and texture coordinates
// at 16, 24 bytes in all. Sprite2d also sets two position floats and texel coordinates.
VertexLayout vertexLayout(int format) {
    VertexLayout l;
    switch (format) {
    case PositionColor: l = {16, 0, -1, 12, -1, -1, -1}; break;
    case PositionColorTexture: l = {24, 0, -1, 12, 16, -1, -1}; break;
    case PositionNormalColor: l = {28, 0, 12, 24, -1, -1, -1}; break;
    case PositionNormalColorTexture: l = {36, 0, 12, 24, 28, -1, -1}; break;
    case PositionNormalTexture: l = {32, 0, 12, -1, 24, -1, -1}; break;
    case SkinnedPosition: l = {28, 0, -1, -1, -1, 12, 24}; break;
    case SkinnedNormal: l = {40, 0, 28, -1, -1, 12, 24}; break;
    case SkinnedColor: l = {32, 0, -1, 28, -1, 12, 24}; break;
    case SkinnedNormalColor: l = {44, 0, 28, 40, -1, 12, 24}; break;
    case SkinnedNormalColorTexture: l = {52, 0, 28, 40, 44, 12, 24}; break;
    case Sprite2d: l = {16, 0, -1, 8, 12, -1, -1, 2, true}; break;
    default: break;
    }
    return l;
}

// Strips and fans share vertices: a strip of 5 triangles reads 7 and a line strip of 4 lines reads
// 5. A count of 0 returns 0 before the + 1 or + 2 is added.
std::uint32_t verticesForPrimitives(int type, std::uint32_t count) {
    if (count == 0) return 0;
    switch (type) {
    case POINT_LIST: return count;
    case LINE_LIST: return count * 2;
    case LINE_STRIP: return count + 1;
    case TRIANGLE_LIST: return count * 3;
    case TRIANGLE_STRIP:
    case TRIANGLE_FAN: return count + 2;
    default: return 0;
    }
}

} // namespace QvGraphics
