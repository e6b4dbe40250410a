// An axis-aligned rectangle with inclusive edges. The factory normalises the corners; the
// setters store what they get, so left > right or top > bottom is possible and contains nothing.
#pragma once

#include "collision/IShape.h"

#include <cstdint>

namespace QvCollision {

class IRectangle : public IShape {
public:
    virtual bool setLeft(int32_t value) = 0;
    virtual int32_t getLeft() const = 0;
    virtual bool setTop(int32_t value) = 0;
    virtual int32_t getTop() const = 0;
    virtual bool setRight(int32_t value) = 0;
    virtual int32_t getRight() const = 0;
    virtual bool setBottom(int32_t value) = 0;
    virtual int32_t getBottom() const = 0;
};

// Any two opposite corners; stored as left = min(x1, x2), top = min(y1, y2) and so on.
std::shared_ptr<IRectangle> createRectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2);

} // namespace QvCollision
