// The circle shape. It hands out handles to itself through the handle that owns it, so it must
// be owned by a std::shared_ptr (createCircle makes it so).
#pragma once

#include "collision/ICircle.h"

namespace QvCollision {

class Circle final : public ICircle, public std::enable_shared_from_this<Circle> {
public:
    // A negative radius is stored as 0; createCircle refuses it instead.
    Circle(int32_t x, int32_t y, int32_t radius) : x_(x), y_(y), radius_(radius < 0 ? 0 : radius) {}

    int getType() const override { return CIRCLE; }
    std::shared_ptr<IPoint> asPoint() override { return {}; }
    std::shared_ptr<ILine> asLine() override { return {}; }
    std::shared_ptr<ICircle> asCircle() override { return weak_from_this().lock(); }
    std::shared_ptr<IRectangle> asRectangle() override { return {}; }
    std::shared_ptr<IShape> asGroup() override { return {}; }
    std::shared_ptr<IShape> clone() const override;

    bool setX(int32_t value) override { x_ = value; return true; }
    int32_t getX() const override { return x_; }
    bool setY(int32_t value) override { y_ = value; return true; }
    int32_t getY() const override { return y_; }
    bool setRadius(int32_t value) override;
    int32_t getRadius() const override { return radius_; }

private:
    int32_t x_;
    int32_t y_;
    int32_t radius_;
};

} // namespace QvCollision
