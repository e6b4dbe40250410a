// The point shape. It hands out handles to itself through the handle that owns it, so it must
// be owned by a std::shared_ptr (createPoint makes it so).
#pragma once

#include "collision/IPoint.h"

namespace QvCollision {

class Point final : public IPoint, public std::enable_shared_from_this<Point> {
public:
    Point(int32_t x, int32_t y) : x_(x), y_(y) {}

    int getType() const override { return POINT; }
    std::shared_ptr<IPoint> asPoint() override { return weak_from_this().lock(); }
    std::shared_ptr<ILine> asLine() override { return {}; }
    std::shared_ptr<ICircle> asCircle() override { return {}; }
    std::shared_ptr<IRectangle> asRectangle() override { return {}; }
    std::shared_ptr<IShape> asGroup() override { return {}; }
    std::shared_ptr<IShape> clone() const override;

    bool setX(int32_t value) override { x_ = value; return true; }
    int32_t getX() const override { return x_; }
    bool setY(int32_t value) override { y_ = value; return true; }
    int32_t getY() const override { return y_; }

private:
    int32_t x_;
    int32_t y_;
};

} // namespace QvCollision
