// The directed segment shape. It hands out handles to itself through the handle that owns it,
// so it must be owned by a std::shared_ptr (createLine makes it so).
#pragma once

#include "collision/ILine.h"

namespace QvCollision {

class Line final : public ILine, public std::enable_shared_from_this<Line> {
public:
    Line(int32_t sx, int32_t sy, int32_t ex, int32_t ey) : sx_(sx), sy_(sy), ex_(ex), ey_(ey) {}

    int getType() const override { return LINE; }
    std::shared_ptr<IPoint> asPoint() override { return {}; }
    std::shared_ptr<ILine> asLine() override { return weak_from_this().lock(); }
    std::shared_ptr<ICircle> asCircle() override { return {}; }
    std::shared_ptr<IRectangle> asRectangle() override { return {}; }
    std::shared_ptr<IShape> asGroup() override { return {}; }
    std::shared_ptr<IShape> clone() const override;

    bool setStartX(int32_t value) override { sx_ = value; return true; }
    int32_t getStartX() const override { return sx_; }
    bool setStartY(int32_t value) override { sy_ = value; return true; }
    int32_t getStartY() const override { return sy_; }
    bool setEndX(int32_t value) override { ex_ = value; return true; }
    int32_t getEndX() const override { return ex_; }
    bool setEndY(int32_t value) override { ey_ = value; return true; }
    int32_t getEndY() const override { return ey_; }

private:
    int32_t sx_;
    int32_t sy_;
    int32_t ex_;
    int32_t ey_;
};

} // namespace QvCollision
