// Graphics.Effect3D.Fog: construction from a colour array and two distances, and its colour.
#include "graphics/ScFog.h"

#include "graphics/FogEffect3d.h"
#include "graphics/SuGraphicsValues.h"

namespace Quorvantis {

namespace {

// Reached after the pattern "aff" matched.
SQInteger construct(HSQUIRRELVM v, SQInteger)
{
    // Refuses construction when slot 1 cannot hold a Fog instance.
    const Script::TypeInfo* type = Script::typeOf<ScFog>();
    if (!Script::canConstruct(v, 1, type))
        return Script::throwFailedCreateInstance(v);
    QvGraphics::Color color = 0;
    float fogNear = 0, fogFar = 0;
    // A colour array that cannot be read throws with a message describing the accepted forms.
    if (!readColor(v, 2, color))
        return Script::throwError(v, "parameter invalid. request [a, r, g, b] or [r, g, b]");
    // The results of the distance reads are not checked here.
    Script::get<float>(v, 3, fogNear);
    Script::get<float>(v, 4, fogFar);
    Script::adoptInstance(v, 1, type, new ScFog(std::make_shared<QvGraphics::FogEffect3d>(color, fogNear, fogFar)));
    return 0;
}

// The constructor row is hand-built so the three-argument pattern "aff" routes to construct.
const Script::Member kMembers[] = {
    {Script::Member::Kind::Constructor, "constructor", &construct, nullptr, "aff", 3, Script::typeOf<ScFog>()},
    Script::method<&ScFog::setColor>("setColor"),
    Script::method<&ScFog::getColor>("getColor"),
    Script::method<&ScFog::setNear>("setNear"),
    Script::method<&ScFog::getNear>("getNear"),
    Script::method<&ScFog::setFar>("setFar"),
    Script::method<&ScFog::getFar>("getFar"),
};

const Script::ClassSpec kClass = Script::classSpec<ScFog>("Fog", kMembers);

} // namespace

// sq_gettop counts the instance, so 2 means exactly one argument, and any other count throws. A
// value that is not a colour is ignored, and nothing is returned.
SQInteger ScFog::setColor(HSQUIRRELVM v)
{
    if (sq_gettop(v) != 2)
        return Script::throwWrongParameters(v);
    QvGraphics::Color color;
    if (readColor(v, 2, color))
        fog_->setFogColor(color);
    return 0;
}

// Pushes the shared fog's colour and returns one result.
SQInteger ScFog::getColor(HSQUIRRELVM v)
{
    pushColor(v, fog_->getFogColor());
    return 1;
}

const Script::ClassSpec& ScFog::scriptClass()
{
    return kClass;
}

} // namespace Quorvantis
