// A directed segment from a start to an end point; the direction matters to the point test.
#pragma once

#include "collision/IShape.h"

#include <cstdint>

namespace QvCollision {

class ILine : public IShape {
public:
    virtual bool setStartX(int32_t value) = 0;
    virtual int32_t getStartX() const = 0;
    virtual bool setStartY(int32_t value) = 0;
    virtual int32_t getStartY() const = 0;
    virtual bool setEndX(int32_t value) = 0;
    virtual int32_t getEndX() const = 0;
    virtual bool setEndY(int32_t value) = 0;
    virtual int32_t getEndY() const = 0;
};

std::shared_ptr<ILine> createLine(int32_t sx, int32_t sy, int32_t ex, int32_t ey);

} // namespace QvCollision
