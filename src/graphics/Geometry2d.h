// Plain records the canvas draws with: where an image lies in its texture, source rectangles,
// destinations, rotations and the points of lines, shapes and textured vertex lists.
#pragma once

#include <cstdint>
#include <memory>

#include "graphics/ITexture.h"
#include "graphics/Types.h"

namespace QvGraphics {

// Where an image lies in its texture, in texels.
struct ImageRegion {
    std::shared_ptr<ITexture> texture;
    std::uint16_t x = 0;
    std::uint16_t y = 0;
    std::uint16_t width = 0;
    std::uint16_t height = 0;
};

// A source rectangle in texels; right and bottom are edges (a whole w x h image is 0, 0, w, h).
struct Rect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
};

// A destination: kind POSITION uses x1, y1 as the top-left corner and the source's size;
// kind STRETCH fills the rectangle x1, y1 to x2, y2.
struct Placement {
    enum Kind : int { POSITION = 0, STRETCH = 1 };
    int kind = POSITION;
    std::int32_t x1 = 0;
    std::int32_t y1 = 0;
    std::int32_t x2 = 0;
    std::int32_t y2 = 0;
};

// A turn by `angle` radians (clockwise on screen) about the pivot cx, cy, given relative to
// the destination's top-left corner; angle 0 is no rotation.
struct Rotation {
    float angle = 0.0f;
    std::int32_t cx = 0;
    std::int32_t cy = 0;
};

// A point of a line strip or a shape (the 16-byte layout of vertex format 1).
struct Point2d {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    Color color = 0xFFFFFFFF;
};
static_assert(sizeof(Point2d) == 16, "points use the position-colour layout");

// A point of a textured vertex list; u and v run from 0 to 1 across the source rectangle.
struct TexturedPoint {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    Color color = 0xFFFFFFFF;
    float u = 0.0f;
    float v = 0.0f;
};
static_assert(sizeof(TexturedPoint) == 24, "textured points use the 2D vertex layout");

// The smallest axis-aligned box around transformed positions, each edge truncated toward zero.
struct BoundingBox {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
};

// Per channel a * b / 255, truncated: white leaves the other colour unchanged.
inline constexpr Color modulate(Color a, Color b) {
    Color out = 0;
    for (int shift = 0; shift < 32; shift += 8)
        out |= ((((a >> shift) & 0xFF) * ((b >> shift) & 0xFF)) / 255) << shift;
    return out;
}

} // namespace QvGraphics
