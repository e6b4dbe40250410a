// Collision.Line: the script class around a directed segment, with the properties sx, sy
// (start) and ex, ey (end).
#pragma once

#include "collision/ILine.h"
#include "collision/SuShape.h"
#include "script/ClassBinding.h"

namespace Quorvantis {

class ScLine : public SuShape {
public:
    using ScriptBase = SuShape;

    explicit ScLine(std::shared_ptr<QvCollision::ILine> line) : SuShape(line), m_line(line.get()) {}

    int32_t getStartX() const { return m_line->getStartX(); }
    void setStartX(int32_t value) { m_line->setStartX(value); }
    int32_t getStartY() const { return m_line->getStartY(); }
    void setStartY(int32_t value) { m_line->setStartY(value); }
    int32_t getEndX() const { return m_line->getEndX(); }
    void setEndX(int32_t value) { m_line->setEndX(value); }
    int32_t getEndY() const { return m_line->getEndY(); }
    void setEndY(int32_t value) { m_line->setEndY(value); }

    // Line(sx, sy, ex, ey), Line([sx, sy], [ex, ey]) or Line([sx, sy, ex, ey]).
    static const Script::ClassSpec& scriptClass();

private:
    QvCollision::ILine* m_line;  // the shape the base owns, by its kind
};

} // namespace Quorvantis
