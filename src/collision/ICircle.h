// A circle given by its centre and a radius that is never negative.
#pragma once

#include "collision/IShape.h"

#include <cstdint>

namespace QvCollision {

class ICircle : public IShape {
public:
    virtual bool setX(int32_t value) = 0;
    virtual int32_t getX() const = 0;
    virtual bool setY(int32_t value) = 0;
    virtual int32_t getY() const = 0;
    // False and nothing changed for a negative radius.
    virtual bool setRadius(int32_t value) = 0;
    virtual int32_t getRadius() const = 0;
};

// Empty for a negative radius.
std::shared_ptr<ICircle> createCircle(int32_t x, int32_t y, int32_t radius);

} // namespace QvCollision
