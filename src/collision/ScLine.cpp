// Collision.Line: construction from numbers or arrays, and the end point properties.
#include "collision/ScLine.h"

namespace Quorvantis {

namespace {

// The instance at index 1 is checked before any argument is read. A null line from createLine is
// reported as a failed creation rather than wrapped.
SQInteger construct(HSQUIRRELVM v, SQInteger nargs)
{
    const Script::TypeInfo* type = Script::typeOf<ScLine>();
    if (!Script::canConstruct(v, 1, type))
        return Script::throwFailedCreateInstance(v);
    int32_t a[4];
    // Start comes before end in every form. Line([0, 0], [30, 40]) matches {2, 2} and gives a =
    // {0, 0, 30, 40}, that is sx 0, sy 0, ex 30 and ey 40.
    if (!readShapeArguments(v, nargs, {{1, 1, 1, 1}, {2, 2}, {4}}, a))
        return Script::throwWrongParameters(v);
    auto line = QvCollision::createLine(a[0], a[1], a[2], a[3]);
    if (!line)
        return Script::throwFailedCreateInstance(v);
    Script::adoptInstance(v, 1, type, new ScLine(std::move(line)));
    return 0;
}

const Script::Member kMembers[] = {
    {Script::Member::Kind::Constructor, "constructor", &construct, nullptr, nullptr, -1,
     Script::typeOf<ScLine>()},
    Script::property<&ScLine::getStartX, &ScLine::setStartX>("sx"),
    Script::property<&ScLine::getStartY, &ScLine::setStartY>("sy"),
    Script::property<&ScLine::getEndX, &ScLine::setEndX>("ex"),
    Script::property<&ScLine::getEndY, &ScLine::setEndY>("ey"),
};

const Script::ClassSpec kClass = Script::classSpec<ScLine>("Line", kMembers);

} // namespace

const Script::ClassSpec& ScLine::scriptClass()
{
    return kClass;
}

} // namespace Quorvantis
