// Math.Bezier: the script class around a curve, made with Math.Bezier(points) from an array
// of [x, y] arrays; get(t) returns the curve's point as [x, y].
#pragma once

#include "script/Bezier.h"
#include "script/ClassBinding.h"

#include <utility>

namespace Quorvantis {

class ScBezier {
public:
    explicit ScBezier(Bezier bezier) : m_bezier(std::move(bezier)) {}

    // get(t): a new array of the two floats.
    SQInteger get(HSQUIRRELVM v);

    static const Script::ClassSpec& scriptClass();

private:
    Bezier m_bezier;
};

} // namespace Quorvantis
