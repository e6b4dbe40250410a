// The line factory and copy.
#include "collision/Line.h"

namespace QvCollision {

std::shared_ptr<ILine> createLine(int32_t sx, int32_t sy, int32_t ex, int32_t ey)
{
    return std::make_shared<Line>(sx, sy, ex, ey);
}

std::shared_ptr<IShape> Line::clone() const
{
    return createLine(sx_, sy_, ex_, ey_);
}

} // namespace QvCollision
