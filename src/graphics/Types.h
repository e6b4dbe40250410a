// Value types shared by the graphics engine, the 2D renderer and everything drawn through them:
// colours, primitive, blend, cull and screen modes, texture, vertex and index formats.
// Plain records and helpers only; no platform headers.
#pragma once

#include <cstdint>

namespace QvGraphics {

// 32-bit colour stored as the bytes blue, green, red, alpha (0xAARRGGBB read little-endian).
using Color = std::uint32_t;

inline constexpr Color makeColor(std::uint8_t a, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return (Color(a) << 24) | (Color(r) << 16) | (Color(g) << 8) | Color(b);
}
inline constexpr std::uint8_t colorA(Color c) { return std::uint8_t(c >> 24); }
inline constexpr std::uint8_t colorR(Color c) { return std::uint8_t(c >> 16); }
inline constexpr std::uint8_t colorG(Color c) { return std::uint8_t(c >> 8); }
inline constexpr std::uint8_t colorB(Color c) { return std::uint8_t(c); }

enum PrimitiveType : int {
    POINT_LIST = 1,
    LINE_LIST = 2,
    LINE_STRIP = 3,
    TRIANGLE_LIST = 4,
    TRIANGLE_STRIP = 5,
    TRIANGLE_FAN = 6,
};

enum BlendMode : int {
    NONE = 0,
    NORMAL = 1,
    ADD = 2,
    SUB = 3,
    COLORCOPY = 4,
    ALPHACOPY = 5,
};

// 0 no culling, 1 cull clockwise triangles, 2 cull counter-clockwise (as seen on the target).
enum CullMode : int {
    CULL_NONE = 0,
    CULL_CW = 1,
    CULL_CCW = 2,
};

enum ScreenMode : int {
    WINDOW = 1,
    FULL = 2,
};

// How circles and rectangles are drawn: outline or filled.
enum Paint : int {
    PAINT_LINE = 1,
    PAINT_FILL = 2,
};

// 1 A8R8G8B8, 2 X8R8G8B8, 0 anything else.
enum TextureFormat : int {
    FORMAT_UNKNOWN = 0,
    FORMAT_ARGB = 1,
    FORMAT_XRGB = 2,
};

enum VertexFormat : int {
    PositionColor = 1,
    PositionColorTexture = 2,
    PositionNormalColor = 3,
    PositionNormalColorTexture = 4,
    PositionNormalTexture = 5,
    SkinnedPosition = 6,
    SkinnedNormal = 7,
    SkinnedColor = 8,
    SkinnedNormalColor = 9,
    SkinnedNormalColorTexture = 10,
    // The 2D batch's image corners (SpriteVertex2d); made by the renderer only.
    Sprite2d = 11,
};

enum IndexFormat : int {
    INDEX_16 = 1,
    INDEX_32 = 2,
};

enum BufferStorage : int {
    STORAGE_CLIENT = 1,
    STORAGE_DEVICE = 2,
};

// Byte offsets of the fields of a vertex format; -1 where the format has no such field.
struct VertexLayout {
    int stride = 0;
    int position = -1;
    int normal = -1;
    int color = -1;
    int texCoord = -1;
    int blendWeights = -1;
    int blendIndices = -1;
    int positionSize = 3;       // float components of the position
    bool texelCoords = false;   // texture coordinates as unsigned 16-bit texel numbers, not floats
};

// The layout of a vertex format; an unknown format has stride 0 and no fields.
VertexLayout vertexLayout(int format);
inline int vertexStride(int format) { return vertexLayout(format).stride; }
// 2 or 4 bytes per index; 0 for an unknown format.
inline int indexSize(int format) { return format == INDEX_16 ? 2 : format == INDEX_32 ? 4 : 0; }
// Vertices (or indices) a draw of `count` primitives of `type` reads; 0 for an unknown type.
std::uint32_t verticesForPrimitives(int type, std::uint32_t count);

// Vertex format 2, the one the 2D side and the screen presentation use.
struct Vertex2d {
    float x, y, z;
    Color color;
    float u, v;
};
static_assert(sizeof(Vertex2d) == 24, "2D vertices are 24 bytes");

// Vertex format 11, a corner of an image or glyph in the 2D batch: no depth, and the texel it
// shows as whole texel numbers, which the program divides by the texture's allocated size
// (exactly what ITexture::toU/toV give). Two thirds of a Vertex2d, and nothing per corner to
// convert on the CPU.
struct SpriteVertex2d {
    float x, y;
    Color color;
    std::uint16_t u, v;
};
static_assert(sizeof(SpriteVertex2d) == 16, "2D image corners are 16 bytes");

} // namespace QvGraphics
