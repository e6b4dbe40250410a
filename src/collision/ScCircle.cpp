// Collision.Circle: construction from numbers or arrays (a negative radius fails), and the
// centre and radius properties.
#include "collision/ScCircle.h"

namespace Quorvantis {

namespace {

// Runs as the script constructor with the new instance at index 1. Every failing check returns
// before the wrapper is allocated, so a failed call never builds one.
SQInteger construct(HSQUIRRELVM v, SQInteger nargs)
{
    const Script::TypeInfo* type = Script::typeOf<ScCircle>();
    if (!Script::canConstruct(v, 1, type))
        return Script::throwFailedCreateInstance(v);
    int32_t a[3];
    // The form with as many entries as nargs sets the layout of a. For example, Circle([10, 20],
    // 5) matches {2, 1} and gives a = {10, 20, 5}.
    if (!readShapeArguments(v, nargs, {{1, 1, 1}, {2, 1}, {3}}, a))
        return Script::throwWrongParameters(v);
    auto circle = QvCollision::createCircle(a[0], a[1], a[2]);
    if (!circle)
        return Script::throwFailedCreateInstance(v);
    Script::adoptInstance(v, 1, type, new ScCircle(std::move(circle)));
    return 0;
}

const Script::Member kMembers[] = {
    {Script::Member::Kind::Constructor, "constructor", &construct, nullptr, nullptr, -1,
     Script::typeOf<ScCircle>()},
    Script::property<&ScCircle::getX, &ScCircle::setX>("x"),
    Script::property<&ScCircle::getY, &ScCircle::setY>("y"),
    Script::property<&ScCircle::getRadius, &ScCircle::setRadius>("radius"),
};

// kMembers is defined above, so it is already initialized when classSpec reads it.
const Script::ClassSpec kClass = Script::classSpec<ScCircle>("Circle", kMembers);

} // namespace

const Script::ClassSpec& ScCircle::scriptClass()
{
    return kClass;
}

} // namespace Quorvantis
