// The common base of the script wrappers of Collision.Point, Line, Circle and Rectangle: one
// handle to the shape, so that Collision.intersects takes an instance of any of the four, and
// the constructor argument forms they share (numbers, or arrays of numbers).
#pragma once

#include "collision/IShape.h"

#include <squirrel.h>

#include <cstdint>
#include <initializer_list>
#include <memory>

namespace Quorvantis {

class SuShape {
public:
    explicit SuShape(std::shared_ptr<QvCollision::IShape> shape) : m_shape(std::move(shape)) {}
    virtual ~SuShape() = default;
    // The wrapped shape; never empty for instances made by the constructors.
    virtual const std::shared_ptr<QvCollision::IShape>& getShape() const { return m_shape; }

private:
    std::shared_ptr<QvCollision::IShape> m_shape;
};

// The wrapper of the instance at idx if it is one of the four shape classes (or a script class
// derived from one), else null. Exact classes are recognised by their type tag, which keeps
// the per-call cost of Collision.intersects to two tag checks.
SuShape* shapeArgument(HSQUIRRELVM v, SQInteger idx);

// Reads the constructor arguments after `this` into `out`. Each form lists its arguments:
// 1 is a number, n > 1 an array whose first n elements are numbers (more are ignored). The
// form with as many entries as there are arguments is used; false for no such form, a type
// mismatch or an array that is too short (all "wrong number of parameters").
bool readShapeArguments(HSQUIRRELVM v, SQInteger nargs,
                        std::initializer_list<std::initializer_list<int>> forms, int32_t* out);

} // namespace Quorvantis
