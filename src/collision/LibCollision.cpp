// The Collision library's registration and Collision.intersects, which takes an instance of any
// of the four shape classes on each side and refuses anything else with a script error.
#include "collision/LibCollision.h"

#include "collision/Intersects.h"
#include "collision/ScCircle.h"
#include "collision/ScLine.h"
#include "collision/ScPoint.h"
#include "collision/ScRectangle.h"
#include "script/TableBuilder.h"

namespace Quorvantis {

namespace {

// Reads its own arguments so that each costs one type-tag check; extra arguments are ignored
// like those of every bound function.
SQInteger intersects(HSQUIRRELVM v)
{
    if (sq_gettop(v) < 3)
        return Script::throwWrongParameters(v);
    const SuShape* a = shapeArgument(v, 2);
    if (!a)
        return Script::throwWrongArgument(v, 1);
    const SuShape* b = shapeArgument(v, 3);
    if (!b)
        return Script::throwWrongArgument(v, 2);
    sq_pushbool(v, QvCollision::intersects(a->getShape().get(), b->getShape().get()));
    return 1;
}

const Script::Member kFunctions[] = {
    Script::function<&intersects>("intersects"),
};

} // namespace

bool CollisionLibrary::onLoad(HSQUIRRELVM v)
{
    Script::TableBuilder table(v);
    if (!table.addClass(ScPoint::scriptClass()) || !table.addClass(ScLine::scriptClass()) ||
        !table.addClass(ScCircle::scriptClass()) || !table.addClass(ScRectangle::scriptClass()))
        return false;
    if (!table.addFunctions(kFunctions))
        return false;
    table.storeInRoot("Collision");
    return true;
}

std::shared_ptr<Library> createCollisionLibrary()
{
    return std::make_shared<CollisionLibrary>();
}

} // namespace Quorvantis
