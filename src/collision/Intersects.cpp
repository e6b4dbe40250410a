// The overlap tests for every pair of shape kinds. Side tests are exact in 128-bit integers,
// because products of two 32-bit coordinate differences overflow 64 bits; distances follow the
// single-precision rules (differences taken exactly, then rounded to float).
#include "collision/Intersects.h"

#include "collision/Circle.h"
#include "collision/Line.h"
#include "collision/Point.h"
#include "collision/Rectangle.h"

#include <cmath>
#include <concepts>
#include <cstdint>
#include <typeinfo>
#include <utility>

namespace QvCollision {
namespace {

__extension__ typedef __int128 Wide;

struct PointValue { int32_t x, y; };
struct LineValue { int32_t sx, sy, ex, ey; };
struct CircleValue { int32_t x, y, radius; };
struct RectValue { int32_t left, top, right, bottom; };

// One shape's kind and values, read once so the pair tests work on plain numbers.
struct Values {
    int type = 0;
    union {
        PointValue point;
        LineValue line;
        CircleValue circle;
        RectValue rect;
    };
};

// The exact difference a - b, rounded to single.
float diff(int32_t a, int32_t b)
{
    return static_cast<float>(int64_t(a) - int64_t(b));
}

// single(x*x + y*y) with exact products, then the single square root.
float squareSum(float x, float y)
{
    return static_cast<float>(double(x) * double(x) + double(y) * double(y));
}

float len(float x, float y)
{
    return std::sqrt(squareSum(x, y));
}

// A single length against an integer bound, compared exactly (both fit a double exactly).
bool atMost(float length, int64_t bound)
{
    return double(length) <= double(bound);
}

// Which side of the line through S and E the point Q lies on; 0 means on the line.
Wide side(const LineValue& l, int32_t qx, int32_t qy)
{
    return Wide(int64_t(qy) - l.sy) * (int64_t(l.sx) - l.ex)
         + Wide(int64_t(l.sy) - l.ey) * (int64_t(l.sx) - qx);
}

bool sameStrictSide(Wide a, Wide b)
{
    return (a > 0 && b > 0) || (a < 0 && b < 0);
}

bool pointPoint(const PointValue& a, const PointValue& b)
{
    return a.x == b.x && a.y == b.y;
}

// True when P lies in the segment's direction as seen from its start (to within a cosine
// tolerance) and no farther away than the end. The start itself never counts.
bool pointLine(const PointValue& p, const LineValue& l)
{
    const float dx = diff(l.ex, l.sx), dy = diff(l.ey, l.sy);
    const float vx = diff(p.x, l.sx), vy = diff(p.y, l.sy);
    const float ld = len(dx, dy), lv = len(vx, vy);
    float udx = 0, udy = 0, uvx = 0, uvy = 0;
    if (ld > 0) { udx = dx / ld; udy = dy / ld; }
    if (lv > 0) { uvx = vx / lv; uvy = vy / lv; }
    const float c = static_cast<float>(double(uvx) * double(udx) + double(uvy) * double(udy));
    if (std::fabs(c - 1.0f) > 0.00001f) return false;
    return ld >= lv;
}

bool pointCircle(const PointValue& p, const CircleValue& c)
{
    return atMost(len(diff(p.x, c.x), diff(p.y, c.y)), c.radius);
}

bool pointRect(int32_t x, int32_t y, const RectValue& r)
{
    return r.left <= x && x <= r.right && r.top <= y && y <= r.bottom;
}

// A zero side never separates: touching and collinear segments intersect.
bool lineLine(const LineValue& a, const LineValue& b)
{
    if (sameStrictSide(side(b, a.sx, a.sy), side(b, a.ex, a.ey))) return false;
    if (sameStrictSide(side(a, b.sx, b.sy), side(a, b.ex, b.ey))) return false;
    return true;
}

// Inclusive near the ends, strict between them (a tangent in the middle does not count).
bool lineCircle(const LineValue& l, const CircleValue& c)
{
    const float wx = diff(c.x, l.sx), wy = diff(c.y, l.sy);
    const float dx = diff(l.ex, l.sx), dy = diff(l.ey, l.sy);
    const float o = static_cast<float>(double(wx) * double(dx) + double(wy) * double(dy));
    if (o <= 0) return atMost(len(wx, wy), c.radius);
    const float m = squareSum(dx, dy);
    if (o >= m) return atMost(len(diff(c.x, l.ex), diff(c.y, l.ey)), c.radius);
    const float q = squareSum(wx, wy);
    const double rest = double(q) - double(o) * (double(o) / double(m));
    // radius^2 < 2^63 is exact in a long double; a double would round it for large radii.
    const int64_t r2 = int64_t(c.radius) * c.radius;
    return static_cast<long double>(r2) > static_cast<long double>(rest);
}

// The four edges in test order: top, left, right, bottom.
void edges(const RectValue& r, LineValue out[4])
{
    out[0] = {r.left, r.top, r.right, r.top};
    out[1] = {r.left, r.top, r.left, r.bottom};
    out[2] = {r.right, r.top, r.right, r.bottom};
    out[3] = {r.left, r.bottom, r.right, r.bottom};
}

bool lineRect(const LineValue& l, const RectValue& r)
{
    if (pointRect(l.sx, l.sy, r) || pointRect(l.ex, l.ey, r)) return true;
    LineValue e[4];
    edges(r, e);
    for (const LineValue& edge : e)
        if (lineLine(l, edge)) return true;
    return false;
}

bool circleCircle(const CircleValue& a, const CircleValue& b)
{
    return atMost(len(diff(a.x, b.x), diff(a.y, b.y)), int64_t(a.radius) + b.radius);
}

bool circleRect(const CircleValue& c, const RectValue& r)
{
    if (pointRect(c.x, c.y, r)) return true;
    LineValue e[4];
    edges(r, e);
    for (const LineValue& edge : e)
        if (lineCircle(edge, c)) return true;
    return false;
}

bool rectRect(const RectValue& a, const RectValue& b)
{
    return a.right >= b.left && b.right >= a.left && a.bottom >= b.top && b.bottom >= a.top;
}

// Reads one kind's values; instantiated for the final classes, the getters inline.
template <std::derived_from<IPoint> T>
void store(const T& p, Values& v)
{
    v.type = POINT;
    v.point = {p.getX(), p.getY()};
}

template <std::derived_from<ILine> T>
void store(const T& l, Values& v)
{
    v.type = LINE;
    v.line = {l.getStartX(), l.getStartY(), l.getEndX(), l.getEndY()};
}

template <std::derived_from<ICircle> T>
void store(const T& c, Values& v)
{
    v.type = CIRCLE;
    v.circle = {c.getX(), c.getY(), c.getRadius()};
}

template <std::derived_from<IRectangle> T>
void store(const T& r, Values& v)
{
    v.type = RECTANGLE;
    v.rect = {r.getLeft(), r.getTop(), r.getRight(), r.getBottom()};
}

// Reads the values through the kind interface; a shape whose kind number does not match its
// interface is treated as unknown rather than misread. The shapes made by the factories are
// recognised by their exact class, which saves the cross-hierarchy cast and lets the getters
// inline; other classes (test doubles) take the cast.
template <class Class, class Kind>
bool readAs(const IShape& shape, Values& v)
{
    if (typeid(shape) == typeid(Class)) {
        store(static_cast<const Class&>(shape), v);
        return true;
    }
    if (auto* kind = dynamic_cast<const Kind*>(&shape)) {
        store(*kind, v);
        return true;
    }
    return false;
}

bool read(const IShape* shape, Values& v)
{
    if (!shape) return false;
    switch (shape->getType()) {
    case POINT: return readAs<Point, IPoint>(*shape, v);
    case LINE: return readAs<Line, ILine>(*shape, v);
    case CIRCLE: return readAs<Circle, ICircle>(*shape, v);
    case RECTANGLE: return readAs<Rectangle, IRectangle>(*shape, v);
    default: return false;
    }
}

} // namespace

bool intersects(const IShape* a, const IShape* b)
{
    Values va, vb;
    if (!read(a, va) || !read(b, vb)) return false;
    // Each pair is written once, with the lower kind number first.
    const Values* x = &va;
    const Values* y = &vb;
    if (x->type > y->type) std::swap(x, y);
    switch (x->type * 10 + y->type) {
    case 11: return pointPoint(x->point, y->point);
    case 12: return pointLine(x->point, y->line);
    case 13: return pointCircle(x->point, y->circle);
    case 14: return pointRect(x->point.x, x->point.y, y->rect);
    case 22: return lineLine(x->line, y->line);
    case 23: return lineCircle(x->line, y->circle);
    case 24: return lineRect(x->line, y->rect);
    case 33: return circleCircle(x->circle, y->circle);
    case 34: return circleRect(x->circle, y->rect);
    case 44: return rectRect(x->rect, y->rect);
    default: return false;
    }
}

bool intersects(const std::shared_ptr<IShape>& a, const std::shared_ptr<IShape>& b)
{
    return intersects(a.get(), b.get());
}

} // namespace QvCollision
