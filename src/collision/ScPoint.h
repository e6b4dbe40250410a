// Collision.Point: the script class around a point shape, with the properties x and y.
#pragma once

#include "collision/IPoint.h"
#include "collision/SuShape.h"
#include "script/ClassBinding.h"

namespace Quorvantis {

class ScPoint : public SuShape {
public:
    using ScriptBase = SuShape;

    explicit ScPoint(std::shared_ptr<QvCollision::IPoint> point)
        : SuShape(point), m_point(point.get()) {}

    int32_t getX() const { return m_point->getX(); }
    void setX(int32_t value) { m_point->setX(value); }
    int32_t getY() const { return m_point->getY(); }
    void setY(int32_t value) { m_point->setY(value); }

    // Point(x, y) or Point([x, y]).
    static const Script::ClassSpec& scriptClass();

private:
    QvCollision::IPoint* m_point;  // the shape the base owns, by its kind
};

} // namespace Quorvantis
