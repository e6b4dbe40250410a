// Collision.Rectangle: construction from numbers or arrays of corners, and the edge properties.
#include "collision/ScRectangle.h"

namespace Quorvantis {

namespace {

SQInteger construct(HSQUIRRELVM v, SQInteger nargs)
{
    const Script::TypeInfo* type = Script::typeOf<ScRectangle>();
    if (!Script::canConstruct(v, 1, type))
        return Script::throwFailedCreateInstance(v);
    int32_t a[4];
    // Corners are read as left, top, right, bottom. Rectangle([5, 5], [20, 10]) matches {2, 2} and
    // gives a = {5, 5, 20, 10}. An array with more than two elements is accepted, and only its
    // first two are read.
    if (!readShapeArguments(v, nargs, {{1, 1, 1, 1}, {2, 2}, {4}}, a))
        return Script::throwWrongParameters(v);
    auto rectangle = QvCollision::createRectangle(a[0], a[1], a[2], a[3]);
    // A null rectangle from createRectangle is reported as a failed creation.
    if (!rectangle)
        return Script::throwFailedCreateInstance(v);
    Script::adoptInstance(v, 1, type, new ScRectangle(std::move(rectangle)));
    return 0;
}

const Script::Member kMembers[] = {
    {Script::Member::Kind::Constructor, "constructor", &construct, nullptr, nullptr, -1,
     Script::typeOf<ScRectangle>()},
    Script::property<&ScRectangle::getLeft, &ScRectangle::setLeft>("left"),
    Script::property<&ScRectangle::getTop, &ScRectangle::setTop>("top"),
    Script::property<&ScRectangle::getRight, &ScRectangle::setRight>("right"),
    Script::property<&ScRectangle::getBottom, &ScRectangle::setBottom>("bottom"),
};

// Built from kMembers, which is defined above and so initialized first. scriptClass returns this
// one object.
const Script::ClassSpec kClass = Script::classSpec<ScRectangle>("Rectangle", kMembers);

} // namespace

const Script::ClassSpec& ScRectangle::scriptClass()
{
    return kClass;
}

} // namespace Quorvantis
