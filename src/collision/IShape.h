// Base of the 2D collision shapes: points, segments, circles and axis-aligned rectangles on an
// integer grid. Shapes are plain values behind shared handles; `intersects` tests a pair.
#pragma once

#include <memory>

namespace QvCollision {

class IPoint;
class ILine;
class ICircle;
class IRectangle;

// Kind numbers returned by getType. GROUP is reserved; no shape of that kind exists.
enum ShapeType : int { POINT = 1, LINE = 2, CIRCLE = 3, RECTANGLE = 4, GROUP = 5 };

class IShape {
public:
    virtual ~IShape() = default;
    // One of the ShapeType numbers.
    virtual int getType() const = 0;
    // The shape itself through its kind interface, or empty when it is of another kind.
    virtual std::shared_ptr<IPoint> asPoint() = 0;
    virtual std::shared_ptr<ILine> asLine() = 0;
    virtual std::shared_ptr<ICircle> asCircle() = 0;
    virtual std::shared_ptr<IRectangle> asRectangle() = 0;
    // Always empty: the group kind is reserved.
    virtual std::shared_ptr<IShape> asGroup() = 0;
    // A new shape of the same kind and values, made by that kind's factory.
    virtual std::shared_ptr<IShape> clone() const = 0;
};

} // namespace QvCollision
