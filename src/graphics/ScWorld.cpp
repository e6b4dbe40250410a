// Graphics.World: construction and createActor, which makes its result by calling the class
// at Graphics.Actor, so that a script's replacement of that class is what it gets back.
#include "graphics/ScWorld.h"

#include "graphics/Graphics3d.h"
#include "graphics/ScActor.h"
#include "script/ScriptString.h"

namespace Quorvantis {

namespace {

std::unique_ptr<ScWorld> create()
{
    return std::make_unique<ScWorld>(QvGraphics::createWorld());
}

// Pushes a new instance of the class at Graphics.Actor; false (nothing pushed) on failure.
bool pushNewActorInstance(HSQUIRRELVM v)
{
    const SQInteger top = sq_gettop(v);
    sq_pushroottable(v);
    sq_pushstring(v, _SC("Graphics"), -1);
    if (SQ_SUCCEEDED(sq_get(v, -2))) {
        sq_pushstring(v, _SC("Actor"), -1);
        if (SQ_SUCCEEDED(sq_get(v, -2))) {
            sq_pushroottable(v);
            if (SQ_SUCCEEDED(sq_call(v, 1, SQTrue, SQFalse))) {
                // Root table, Graphics and the class go; the new instance stays.
                for (int i = 0; i < 3; ++i)
                    sq_remove(v, top + 1);
                return true;
            }
        }
    }
    sq_settop(v, top);
    return false;
}

const Script::Member kMembers[] = {
    Script::constructor<&create>(),
    Script::method<&ScWorld::createActor>("createActor", "s"),
};

const Script::ClassSpec kClass = Script::classSpec<ScWorld>("World", kMembers);

} // namespace

SQInteger ScWorld::createActor(HSQUIRRELVM v)
{
    std::u16string path;
    Script::getString(v, 2, path);
    auto model = world_ ? QvGraphics::loadCachedModel(path) : nullptr;
    auto actor = model ? world_->createActor(model) : nullptr;
    ScActor* wrapper = actor && pushNewActorInstance(v) ? Script::instanceAs<ScActor>(v, -1) : nullptr;
    if (!wrapper) {
        sq_pushnull(v);
        return 1;
    }
    wrapper->setActor(std::move(actor));
    return 1;
}

const Script::ClassSpec& ScWorld::scriptClass()
{
    return kClass;
}

} // namespace Quorvantis
