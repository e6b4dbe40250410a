// A single grid position.
#pragma once

#include "collision/IShape.h"

#include <cstdint>

namespace QvCollision {

// intersects reads a point's coordinates through these getters only when getType returns POINT.
class IPoint : public IShape {
public:
    virtual bool setX(int32_t value) = 0;
    virtual int32_t getX() const = 0;
    virtual bool setY(int32_t value) = 0;
    virtual int32_t getY() const = 0;
};

// Never returns an empty handle, because every coordinate pair is accepted.
std::shared_ptr<IPoint> createPoint(int32_t x, int32_t y);

} // namespace QvCollision
