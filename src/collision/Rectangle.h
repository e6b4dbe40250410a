// The axis-aligned rectangle shape. It hands out handles to itself through the handle that owns
// it, so it must be owned by a std::shared_ptr (createRectangle makes it so).
#pragma once

#include "collision/IRectangle.h"

namespace QvCollision {

class Rectangle final : public IRectangle, public std::enable_shared_from_this<Rectangle> {
public:
    // Stores the edges as given; createRectangle normalises them first.
    Rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom)
        : left_(left), top_(top), right_(right), bottom_(bottom) {}

    int getType() const override { return RECTANGLE; }
    std::shared_ptr<IPoint> asPoint() override { return {}; }
    std::shared_ptr<ILine> asLine() override { return {}; }
    std::shared_ptr<ICircle> asCircle() override { return {}; }
    std::shared_ptr<IRectangle> asRectangle() override { return weak_from_this().lock(); }
    std::shared_ptr<IShape> asGroup() override { return {}; }
    std::shared_ptr<IShape> clone() const override;

    bool setLeft(int32_t value) override { left_ = value; return true; }
    int32_t getLeft() const override { return left_; }
    bool setTop(int32_t value) override { top_ = value; return true; }
    int32_t getTop() const override { return top_; }
    bool setRight(int32_t value) override { right_ = value; return true; }
    int32_t getRight() const override { return right_; }
    bool setBottom(int32_t value) override { bottom_ = value; return true; }
    int32_t getBottom() const override { return bottom_; }

private:
    int32_t left_;
    int32_t top_;
    int32_t right_;
    int32_t bottom_;
};

} // namespace QvCollision
