// Collision.Rectangle: the script class around an axis-aligned rectangle, with the properties
// left, top, right and bottom (stored as written, without normalising).
#pragma once

#include "collision/IRectangle.h"
#include "collision/SuShape.h"
#include "script/ClassBinding.h"

namespace Quorvantis {

class ScRectangle : public SuShape {
public:
    using ScriptBase = SuShape;

    explicit ScRectangle(std::shared_ptr<QvCollision::IRectangle> rectangle)
        : SuShape(rectangle), m_rectangle(rectangle.get()) {}

    int32_t getLeft() const { return m_rectangle->getLeft(); }
    void setLeft(int32_t value) { m_rectangle->setLeft(value); }
    int32_t getTop() const { return m_rectangle->getTop(); }
    void setTop(int32_t value) { m_rectangle->setTop(value); }
    int32_t getRight() const { return m_rectangle->getRight(); }
    void setRight(int32_t value) { m_rectangle->setRight(value); }
    int32_t getBottom() const { return m_rectangle->getBottom(); }
    void setBottom(int32_t value) { m_rectangle->setBottom(value); }

    // Rectangle(left, top, right, bottom), Rectangle([left, top], [right, bottom]) or
    // Rectangle([left, top, right, bottom]); the corners are normalised.
    static const Script::ClassSpec& scriptClass();

private:
    QvCollision::IRectangle* m_rectangle;  // the shape the base owns, by its kind
};

} // namespace Quorvantis
