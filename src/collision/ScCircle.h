// Collision.Circle: the script class around a circle, with the properties x, y and radius
// (a negative radius written to it is ignored).
#pragma once

#include "collision/ICircle.h"
#include "collision/SuShape.h"
#include "script/ClassBinding.h"

namespace Quorvantis {

class ScCircle : public SuShape {
public:
    using ScriptBase = SuShape;

    explicit ScCircle(std::shared_ptr<QvCollision::ICircle> circle)
        : SuShape(circle), m_circle(circle.get()) {}

    int32_t getX() const { return m_circle->getX(); }
    void setX(int32_t value) { m_circle->setX(value); }
    int32_t getY() const { return m_circle->getY(); }
    void setY(int32_t value) { m_circle->setY(value); }
    int32_t getRadius() const { return m_circle->getRadius(); }
    void setRadius(int32_t value) { m_circle->setRadius(value); }

    // Circle(x, y, radius), Circle([x, y], radius) or Circle([x, y, radius]).
    static const Script::ClassSpec& scriptClass();

private:
    QvCollision::ICircle* m_circle;  // the shape the base owns, by its kind
};

} // namespace Quorvantis
