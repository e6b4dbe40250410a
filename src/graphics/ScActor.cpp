// Graphics.Actor: placement, switches and the material methods over the actor's own copy of
// its model's materials.
#include "graphics/ScActor.h"

#include "graphics/SuEffect3d.h"
#include "graphics/SuGraphicsValues.h"
#include "graphics/SuImage.h"

#include <limits>

namespace Quorvantis {

using QvGraphics::Color;
using QvGraphics::Vector3;

namespace {

SQInteger pushBool(HSQUIRRELVM v, bool value)
{
    // Returns 1 because a native Squirrel function returns the number of values it pushed.
    sq_pushbool(v, value ? SQTrue : SQFalse);
    return 1;
}

// A script integer as a material index or texture stage; anything negative or beyond 32 bits
// becomes an index that no material has.
std::uint32_t indexOf(std::int64_t i)
{
    // For example, 5 gives 5, while -1 or 4294967296 both give 4294967295.
    return i < 0 || i > std::numeric_limits<std::uint32_t>::max() ? std::numeric_limits<std::uint32_t>::max()
                                                                   : std::uint32_t(i);
}

// False only when readInteger fails, and then `out` is left untouched. A number out of range still
// succeeds, mapped to the index no material has.
bool readIndex(HSQUIRRELVM v, SQInteger idx, std::uint32_t& out)
{
    std::int64_t i = 0;
    if (!readInteger(v, idx, i))
        return false;
    out = indexOf(i);
    return true;
}

// The script names under which the members are exposed. The constructor makes an instance with no
// actor, so each method takes its no-actor path.
const Script::Member kMembers[] = {
    Script::constructor<ScActor>(),
    Script::method<&ScActor::release>("release"),
    Script::method<&ScActor::isReleased>("isReleased"),
    Script::method<&ScActor::setVisible>("setVisible"),
    Script::method<&ScActor::isVisible>("isVisible"),
    Script::method<&ScActor::setClipping>("setClipping"),
    Script::method<&ScActor::isClipping>("isClipping"),
    Script::method<&ScActor::setPriority>("setPriority"),
    Script::method<&ScActor::getPriority>("getPriority"),
    Script::method<&ScActor::setPosition>("setPosition"),
    Script::method<&ScActor::getPosition>("getPosition"),
    Script::method<&ScActor::setRotation>("setRotation"),
    Script::method<&ScActor::getRotation>("getRotation"),
    Script::method<&ScActor::setScale>("setScale"),
    Script::method<&ScActor::getScale>("getScale"),
    Script::method<&ScActor::setDiffuse>("setDiffuse"),
    Script::method<&ScActor::getDiffuse>("getDiffuse"),
    Script::method<&ScActor::setAmbient>("setAmbient"),
    Script::method<&ScActor::getAmbient>("getAmbient"),
    Script::method<&ScActor::setSpecular>("setSpecular"),
    Script::method<&ScActor::getSpecular>("getSpecular"),
    Script::method<&ScActor::setEmissive>("setEmissive"),
    Script::method<&ScActor::getEmissive>("getEmissive"),
    Script::method<&ScActor::setPower>("setPower"),
    Script::method<&ScActor::getPower>("getPower"),
    Script::method<&ScActor::setTexture>("setTexture"),
    Script::method<&ScActor::setEffect>("setEffect"),
};

// Binds the member table to the script class name "Actor".
const Script::ClassSpec kClass = Script::classSpec<ScActor>("Actor", kMembers);

} // namespace

// Only the actor is told; the wrapper keeps its pointer, so isReleased afterwards reports the
// actor's own state.
void ScActor::release()
{
    if (actor_)
        actor_->release();
}

SQInteger ScActor::setPosition(HSQUIRRELVM v)
{
    // vectorSetter parses the arguments. The lambda yields false when there is no actor, so
    // parsing still runs on an empty instance.
    return vectorSetter(v, [this](const Vector3& p) { return actor_ && actor_->setPosition(p); });
}

SQInteger ScActor::getPosition(HSQUIRRELVM v)
{
    // An empty instance reports the zero vector, as do getRotation and getScale.
    pushVector3(v, actor_ ? actor_->getPosition() : Vector3{0, 0, 0});
    return 1;
}

SQInteger ScActor::setRotation(HSQUIRRELVM v)
{
    return vectorSetter(v, [this](const Vector3& r) { return actor_ && actor_->setRotation(r); });
}

SQInteger ScActor::getRotation(HSQUIRRELVM v)
{
    pushVector3(v, actor_ ? actor_->getRotation() : Vector3{0, 0, 0});
    return 1;
}

SQInteger ScActor::setScale(HSQUIRRELVM v)
{
    return vectorSetter(v, [this](const Vector3& s) { return actor_ && actor_->setScale(s); });
}

SQInteger ScActor::getScale(HSQUIRRELVM v)
{
    pushVector3(v, actor_ ? actor_->getScale() : Vector3{0, 0, 0});
    return 1;
}

SQInteger ScActor::setColor(HSQUIRRELVM v, ColorSetter set)
{
    // The stack holds the instance, the index and the colour, so its top must be 3. A wrong count
    // throws, while unreadable values only return false.
    if (sq_gettop(v) != 3)
        return Script::throwWrongParameters(v);
    std::uint32_t i = 0;
    Color color = 0;
    if (!actor_ || !readIndex(v, 2, i) || !readColor(v, 3, color))
        return pushBool(v, false);
    // Calls whichever IActor setter the caller passed, for example setDiffuse.
    return pushBool(v, ((*actor_).*set)(i, color));
}

SQInteger ScActor::getColor(HSQUIRRELVM v, ColorGetter get)
{
    // The stack holds the instance and the index. Colour 0 is pushed when there is no actor or the
    // index is not an integer.
    if (sq_gettop(v) != 2)
        return Script::throwWrongParameters(v);
    std::uint32_t i = 0;
    pushColor(v, actor_ && readIndex(v, 2, i) ? ((*actor_).*get)(i) : 0);
    return 1;
}

// Each pair passes the matching IActor member to the shared setColor or getColor.
SQInteger ScActor::setDiffuse(HSQUIRRELVM v) { return setColor(v, &QvGraphics::IActor::setDiffuse); }
SQInteger ScActor::getDiffuse(HSQUIRRELVM v) { return getColor(v, &QvGraphics::IActor::getDiffuse); }
SQInteger ScActor::setAmbient(HSQUIRRELVM v) { return setColor(v, &QvGraphics::IActor::setAmbient); }
SQInteger ScActor::getAmbient(HSQUIRRELVM v) { return getColor(v, &QvGraphics::IActor::getAmbient); }
SQInteger ScActor::setSpecular(HSQUIRRELVM v) { return setColor(v, &QvGraphics::IActor::setSpecular); }
SQInteger ScActor::getSpecular(HSQUIRRELVM v) { return getColor(v, &QvGraphics::IActor::getSpecular); }
SQInteger ScActor::setEmissive(HSQUIRRELVM v) { return setColor(v, &QvGraphics::IActor::setEmissive); }
SQInteger ScActor::getEmissive(HSQUIRRELVM v) { return getColor(v, &QvGraphics::IActor::getEmissive); }

bool ScActor::setPower(std::int64_t i, float power)
{
    // Bound directly through Script::method, so the script integer arrives as int64 and goes
    // through indexOf here.
    return actor_ && actor_->setPower(indexOf(i), power);
}

float ScActor::getPower(std::int64_t i) const
{
    return actor_ ? actor_->getPower(indexOf(i)) : 0.0f;
}

SQInteger ScActor::setTexture(HSQUIRRELVM v)
{
    // The stack holds the instance, material index, stage and image.
    if (sq_gettop(v) != 4)
        return Script::throwWrongParameters(v);
    std::uint32_t i = 0, stage = 0;
    if (!actor_ || !readIndex(v, 2, i) || !readIndex(v, 3, stage))
        return pushBool(v, false);
    // Null clears the texture of that stage.
    if (sq_gettype(v, 4) == OT_NULL)
        return pushBool(v, actor_->setTexture(i, stage, nullptr));
    // readImage yields null for a value that is not an image, and the call then returns false.
    const SuImage* image = readImage(v, 4);
    auto texture = image ? image->getImage()->getTexture() : nullptr;
    // A canvas that is being drawn on has no texture to give.
    return pushBool(v, texture && actor_->setTexture(i, stage, std::move(texture)));
}

SQInteger ScActor::setEffect(HSQUIRRELVM v)
{
    // The stack holds the instance, the material index and the effect.
    if (sq_gettop(v) != 3)
        return Script::throwWrongParameters(v);
    std::uint32_t i = 0;
    if (!actor_ || !readIndex(v, 2, i))
        return pushBool(v, false);
    if (sq_gettype(v, 3) == OT_NULL)
        return pushBool(v, actor_->setEffect(i, nullptr));
    // instanceAs yields null unless the value is an SuEffect3d instance, and the call then returns
    // false.
    const SuEffect3d* effect = Script::instanceAs<SuEffect3d>(v, 3);
    return pushBool(v, effect && actor_->setEffect(i, effect->getEffect()));
}

const Script::ClassSpec& ScActor::scriptClass()
{
    // Returns the same static specification on every call.
    return kClass;
}

} // namespace Quorvantis
