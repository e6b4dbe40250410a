// The circle factory, copy and radius check.
#include "collision/Circle.h"

namespace QvCollision {

std::shared_ptr<ICircle> createCircle(int32_t x, int32_t y, int32_t radius)
{
    if (radius < 0) return {};
    return std::make_shared<Circle>(x, y, radius);
}

std::shared_ptr<IShape> Circle::clone() const
{
    return createCircle(x_, y_, radius_);
}

bool Circle::setRadius(int32_t value)
{
    if (value < 0) return false;
    radius_ = value;
    return true;
}

} // namespace QvCollision
