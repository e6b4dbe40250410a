// The pairwise overlap test of two collision shapes, with exact integer side tests and
// single-precision distances. The result does not depend on the argument order.
#pragma once

#include "collision/IShape.h"

#include <memory>

namespace QvCollision {

// False when either shape is missing or of no known kind.
bool intersects(const IShape* a, const IShape* b);
bool intersects(const std::shared_ptr<IShape>& a, const std::shared_ptr<IShape>& b);

} // namespace QvCollision
