// The rectangle factory, which normalises the corners, and the copy, which goes through it.
#include "collision/Rectangle.h"

#include <algorithm>

namespace QvCollision {

std::shared_ptr<IRectangle> createRectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    return std::make_shared<Rectangle>(std::min(x1, x2), std::min(y1, y2),
                                       std::max(x1, x2), std::max(y1, y2));
}

std::shared_ptr<IShape> Rectangle::clone() const
{
    return createRectangle(left_, top_, right_, bottom_);
}

} // namespace QvCollision
