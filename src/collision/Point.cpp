// The point factory and copy.
#include "collision/Point.h"

namespace QvCollision {

std::shared_ptr<IPoint> createPoint(int32_t x, int32_t y)
{
    return std::make_shared<Point>(x, y);
}

std::shared_ptr<IShape> Point::clone() const
{
    return createPoint(x_, y_);
}

} // namespace QvCollision
