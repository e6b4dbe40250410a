// Collision.Point: construction from numbers or an array, and the x and y properties.
#include "collision/ScPoint.h"

namespace Quorvantis {

namespace {

SQInteger construct(HSQUIRRELVM v, SQInteger nargs)
{
    const Script::TypeInfo* type = Script::typeOf<ScPoint>();
    if (!Script::canConstruct(v, 1, type))
        return Script::throwFailedCreateInstance(v);
    int32_t a[2];
    // A lone argument must be an array: Point([3, 4]) matches {2} and gives a = {3, 4}. Point(3)
    // also has one argument, so it fails the array check and throws wrong parameters.
    if (!readShapeArguments(v, nargs, {{1, 1}, {2}}, a))
        return Script::throwWrongParameters(v);
    auto point = QvCollision::createPoint(a[0], a[1]);
    if (!point)
        return Script::throwFailedCreateInstance(v);
    // Reached only once the point exists, so no wrapper is allocated on a failing path.
    Script::adoptInstance(v, 1, type, new ScPoint(std::move(point)));
    return 0;
}

const Script::Member kMembers[] = {
    {Script::Member::Kind::Constructor, "constructor", &construct, nullptr, nullptr, -1,
     Script::typeOf<ScPoint>()},
    Script::property<&ScPoint::getX, &ScPoint::setX>("x"),
    Script::property<&ScPoint::getY, &ScPoint::setY>("y"),
};

const Script::ClassSpec kClass = Script::classSpec<ScPoint>("Point", kMembers);

} // namespace

// Hands out the one spec built at static initialization from kMembers.
const Script::ClassSpec& ScPoint::scriptClass()
{
    return kClass;
}

} // namespace Quorvantis
