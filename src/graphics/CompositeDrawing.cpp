// Circles, rectangles, nine-slice panels and transformed drawings, each reduced to one
// primitive canvas operation.
#include "graphics/CompositeDrawing.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

namespace QvGraphics {

namespace {

// One ring step; 24 steps of 15 degrees make the full turn, so the ring needs no separate closing
// angle.
constexpr float kStep = 0.2617994f; // 15 degrees
constexpr int kRing = 24;
constexpr float kThird = 0.33333334f;

std::int32_t truncated(float f) {
    // Clamped first: converting a float outside the integer range is undefined.
    if (!(f > -2147483648.0f)) return std::numeric_limits<std::int32_t>::min();
    // The literal rounds to 2^31 as a float, so this catches every value the cast cannot hold. NaN
    // has already returned the minimum above, because every comparison with NaN is false.
    if (f >= 2147483647.0f) return std::numeric_limits<std::int32_t>::max();
    return std::int32_t(f);
}

// Reads points[0] before the loop, so count must be at least 1. drawPointsT rejects zero, and the
// other callers pass 4 or 54.
template <class P> BoundingBox boundsOf(const P* points, std::uint32_t count) {
    float minX = points[0].x, minY = points[0].y, maxX = minX, maxY = minY;
    for (std::uint32_t i = 1; i < count; ++i) {
        minX = std::min(minX, points[i].x);
        minY = std::min(minY, points[i].y);
        maxX = std::max(maxX, points[i].x);
        maxY = std::max(maxY, points[i].y);
    }
    return {truncated(minX), truncated(minY), truncated(maxX), truncated(maxY)};
}

// Rewrites the positions in place; texture coordinates and colours are left as they were.
template <class P> void transformAll(P* points, std::uint32_t count, const Transform2D& transform) {
    for (std::uint32_t i = 0; i < count; ++i) transform.apply(points[i].x, points[i].y);
}

// Lines or a shape through the transformed points.
bool drawPointsT(ICanvas& canvas, bool shape, const Point2d* points, std::uint32_t count, const Transform2D& transform,
                 const ICanvas::Effect& effect, int blend, Color color, BoundingBox& box) {
    if (!points || count == 0) return false;
    // Reused across calls, so repeated drawings of similar size do not allocate again.
    static std::vector<Point2d> moved; // main thread only
    // Transforms a copy, so the caller's points stay in their untransformed space.
    moved.assign(points, points + count);
    transformAll(moved.data(), count, transform);
    const bool drawn = shape ? canvas.drawShape(moved.data(), count, effect, blend, color)
                             : canvas.drawLines(moved.data(), count, effect, blend, color);
    // `box` is written only when the canvas drew; on failure it keeps its old value.
    if (drawn) box = boundsOf(moved.data(), count);
    return drawn;
}

} // namespace

bool drawCircle(ICanvas& canvas, std::int32_t x, std::int32_t y, std::int32_t r, int paint,
                const ICanvas::Effect& effect, int blend, Color color) {
    // 26 slots cover the larger case: a centre, 24 ring points and a closing point for the fill.
    // The outline uses 25.
    Point2d points[kRing + 2];
    Point2d* ring = points;
    if (paint == PAINT_FILL) {
        // The centre comes first, so drawShape can fan every ring edge from it.
        points[0] = {float(x), float(y), 0.0f, 0xFFFFFFFF};
        ring = points + 1;
    } else if (paint != PAINT_LINE) {
        return false;
    }
    for (int i = 0; i < kRing; ++i) {
        const float a = float(i) * kStep;
        ring[i] = {std::cos(a) * float(r) + float(x), std::sin(a) * float(r) + float(y), 0.0f, 0xFFFFFFFF};
    }
    // Repeats the first ring point so the last segment or triangle reaches back to the start.
    ring[kRing] = ring[0];
    return paint == PAINT_FILL ? canvas.drawShape(points, kRing + 2, effect, blend, color)
                               : canvas.drawLines(points, kRing + 1, effect, blend, color);
}

bool drawRectangle(ICanvas& canvas, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, int paint,
                   const ICanvas::Effect& effect, int blend, Color color) {
    // The fifth point repeats the first to close the outline. The fill passes only the first four
    // corners.
    const Point2d points[5] = {
        {float(x1), float(y1), 0.0f, 0xFFFFFFFF}, {float(x2), float(y1), 0.0f, 0xFFFFFFFF},
        {float(x2), float(y2), 0.0f, 0xFFFFFFFF}, {float(x1), float(y2), 0.0f, 0xFFFFFFFF},
        {float(x1), float(y1), 0.0f, 0xFFFFFFFF},
    };
    if (paint == PAINT_LINE) return canvas.drawLines(points, 5, effect, blend, color);
    if (paint == PAINT_FILL) return canvas.drawShape(points, 4, effect, blend, color);
    return false;
}

void panelVertices(const Rect& dest, const Rect& source, TexturedPoint out[54]) {
    // 64-bit differences cannot overflow for any int32 corners. llabs makes a reversed rectangle
    // give the same size.
    const std::int64_t dw = std::llabs(std::int64_t(dest.right) - dest.left);
    const std::int64_t dh = std::llabs(std::int64_t(dest.bottom) - dest.top);
    // Integer division drops the remainder. For example, a source 32 wide gives cw = 10, and the
    // last two source pixels fall outside the thirds.
    const std::int64_t cw = std::llabs(std::int64_t(source.right) - source.left) / 3;
    const std::int64_t ch = std::llabs(std::int64_t(source.bottom) - source.top) / 3;
    // A destination narrower than two thirds gives each outer column half of it (a float half,
    // so an odd width still covers every pixel).
    const float outerW = dw < 2 * cw ? float(dw) / 2.0f : float(cw);
    const float outerH = dh < 2 * ch ? float(dh) / 2.0f : float(ch);
    // For example, dw = 50 and cw = 10 give outer 10 and middle 30, so xs is left, +10, +40, +50.
    // With dw = 15, outer is 7.5 and middle is 0, so xs is left, +7.5, +7.5, +15.
    const float middleW = float(std::max<std::int64_t>(0, dw - 2 * cw));
    const float middleH = float(std::max<std::int64_t>(0, dh - 2 * ch));
    const float xs[4] = {float(dest.left), float(dest.left) + outerW, float(dest.left) + outerW + middleW,
                         float(dest.left) + 2 * outerW + middleW};
    const float ys[4] = {float(dest.top), float(dest.top) + outerH, float(dest.top) + outerH + middleH,
                         float(dest.top) + 2 * outerH + middleH};
    TexturedPoint* v = out;
    // Rows run top to bottom and columns left to right. Each cell is two triangles (a, b, c) and
    // (a, c, d): 9 × 6 = 54 vertices.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            const float xa = xs[col], xb = xs[col + 1], ya = ys[row], yb = ys[row + 1];
            // Texture coordinates are fractions of the source, stepping by thirds from 0 to 1
            // whatever the destination size.
            const float ua = float(col) * kThird, ub = float(col + 1) * kThird;
            const float va = float(row) * kThird, vb = float(row + 1) * kThird;
            *v++ = {xa, ya, 0.0f, 0xFFFFFFFF, ua, va};
            *v++ = {xb, ya, 0.0f, 0xFFFFFFFF, ub, va};
            *v++ = {xb, yb, 0.0f, 0xFFFFFFFF, ub, vb};
            *v++ = {xa, ya, 0.0f, 0xFFFFFFFF, ua, va};
            *v++ = {xb, yb, 0.0f, 0xFFFFFFFF, ub, vb};
            *v++ = {xa, yb, 0.0f, 0xFFFFFFFF, ua, vb};
        }
}

bool drawPanel(ICanvas& canvas, const IImage* image, const Rect& dest, const Rect& source, const Rotation& rotation,
               const ICanvas::Effect& effect, int blend, Color color) {
    TexturedPoint v[54];
    panelVertices(dest, source, v);
    // A zero angle skips the trigonometry and leaves the vertices exactly as panelVertices wrote
    // them.
    if (rotation.angle != 0.0f) {
        const float c = std::cos(rotation.angle), s = std::sin(rotation.angle);
        // The pivot is measured from the destination's top-left corner, not from the canvas
        // origin.
        const float px = float(dest.left) + float(rotation.cx), py = float(dest.top) + float(rotation.cy);
        for (auto& p : v) {
            const float dx = p.x - px, dy = p.y - py;
            p.x = dx * c - dy * s + px;
            p.y = dx * s + dy * c + py;
        }
    }
    return canvas.drawImageVertices(image, TRIANGLE_LIST, v, 54, source, effect, blend, color);
}

bool drawImageT(ICanvas& canvas, const IImage* image, const Rect& dest, const Transform2D& transform,
                const Rect& source, const ICanvas::Effect& effect, int blend, Color color, BoundingBox& box) {
    // The corners are in fan order around the quad, and the texture coordinates 0..1 span the
    // whole source.
    TexturedPoint v[4] = {
        {float(dest.left), float(dest.top), 0.0f, 0xFFFFFFFF, 0.0f, 0.0f},
        {float(dest.right), float(dest.top), 0.0f, 0xFFFFFFFF, 1.0f, 0.0f},
        {float(dest.right), float(dest.bottom), 0.0f, 0xFFFFFFFF, 1.0f, 1.0f},
        {float(dest.left), float(dest.bottom), 0.0f, 0xFFFFFFFF, 0.0f, 1.0f},
    };
    transformAll(v, 4, transform);
    // On failure the function returns before writing `box`, as drawPointsT does.
    if (!canvas.drawImageFan(image, v, 4, source, effect, blend, color)) return false;
    box = boundsOf(v, 4);
    return true;
}

bool drawPanelT(ICanvas& canvas, const IImage* image, const Rect& dest, const Transform2D& transform,
                const Rect& source, const ICanvas::Effect& effect, int blend, Color color, BoundingBox& box) {
    TexturedPoint v[54];
    panelVertices(dest, source, v);
    // Transforms all 54 vertices after the slicing, so the slice sizes come from the untransformed
    // `dest`.
    transformAll(v, 54, transform);
    if (!canvas.drawImageVertices(image, TRIANGLE_LIST, v, 54, source, effect, blend, color)) return false;
    box = boundsOf(v, 54);
    return true;
}

// Null or empty points return false without drawing or touching `box`.
bool drawLinesT(ICanvas& canvas, const Point2d* points, std::uint32_t count, const Transform2D& transform,
                const ICanvas::Effect& effect, int blend, Color color, BoundingBox& box) {
    return drawPointsT(canvas, false, points, count, transform, effect, blend, color, box);
}

// Same path as drawLinesT, except the transformed points go to drawShape.
bool drawShapeT(ICanvas& canvas, const Point2d* points, std::uint32_t count, const Transform2D& transform,
                const ICanvas::Effect& effect, int blend, Color color, BoundingBox& box) {
    return drawPointsT(canvas, true, points, count, transform, effect, blend, color, box);
}

} // namespace QvGraphics
