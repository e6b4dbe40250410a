// Graphics.Camera: construction with the screen's aspect and the vector and aspect setters.
#include "graphics/ScCamera.h"

#include "graphics/Graphics.h"
#include "graphics/SuGraphicsValues.h"

namespace Quorvantis {

using QvGraphics::Vector3;

namespace {

// With a context, for example a 1280 by 720 screen, the aspect passed is 1280 / 720, about 1.78.
std::unique_ptr<ScCamera> create()
{
    // Without a screen the aspect is 0 / 0; the camera falls back to a finite one.
    auto* context = QvGraphics::getContext();
    const float aspect = context ? float(context->getScreenWidth()) / float(context->getScreenHeight()) : 0.0f;
    return std::make_unique<ScCamera>(aspect);
}

// Returns 1 because one value, the three-component vector, is left on the stack as the script
// result.
SQInteger pushVector(HSQUIRRELVM v, const Vector3& value)
{
    pushVector3(v, value);
    return 1;
}

// The constructor row takes no script arguments; every camera starts from create.
const Script::Member kMembers[] = {
    Script::constructor<&create>(),
    Script::method<&ScCamera::setPosition>("setPosition"),
    Script::method<&ScCamera::getPosition>("getPosition"),
    Script::method<&ScCamera::setLook>("setLook"),
    Script::method<&ScCamera::getLook>("getLook"),
    Script::method<&ScCamera::setUp>("setUp"),
    Script::method<&ScCamera::getUp>("getUp"),
    Script::method<&ScCamera::setFov>("setFov"),
    Script::method<&ScCamera::getFov>("getFov"),
    Script::method<&ScCamera::setAspect>("setAspect"),
    Script::method<&ScCamera::getAspect>("getAspect"),
    Script::method<&ScCamera::setNear>("setNear"),
    Script::method<&ScCamera::getNear>("getNear"),
    Script::method<&ScCamera::setFar>("setFar"),
    Script::method<&ScCamera::getFar>("getFar"),
};

const Script::ClassSpec kClass = Script::classSpec<ScCamera>("Camera", kMembers);

} // namespace

SQInteger ScCamera::setPosition(HSQUIRRELVM v)
{
    // The lambda applies the vector to the camera and reports true each time.
    return vectorSetter(v, [this](const Vector3& p) { camera_.setPosition(p); return true; });
}

SQInteger ScCamera::getPosition(HSQUIRRELVM v) { return pushVector(v, camera_.getPosition()); }

SQInteger ScCamera::setLook(HSQUIRRELVM v)
{
    return vectorSetter(v, [this](const Vector3& p) { camera_.setLook(p); return true; });
}

SQInteger ScCamera::getLook(HSQUIRRELVM v) { return pushVector(v, camera_.getLook()); }

SQInteger ScCamera::setUp(HSQUIRRELVM v)
{
    return vectorSetter(v, [this](const Vector3& p) { camera_.setUp(p); return true; });
}

SQInteger ScCamera::getUp(HSQUIRRELVM v) { return pushVector(v, camera_.getUp()); }

// nargs leaves out the instance in slot 1. One number is taken as the aspect itself. Two numbers
// are taken as width and height, so (1920, 1080) gives 1920 / 1080, about 1.78. Zero or more than
// two arguments, or any number that cannot be read, throws a wrong-parameters error.
SQInteger ScCamera::setAspect(HSQUIRRELVM v)
{
    const SQInteger nargs = sq_gettop(v) - 1;
    float a = 0, b = 1;
    // The && chain reads the height only after the width has been read. b's default of 1 matters
    // only when the aspect is set from a single number.
    const bool read = nargs == 1 ? Script::get<float>(v, 2, a)
                                 : nargs == 2 && Script::get<float>(v, 2, a) && Script::get<float>(v, 3, b);
    if (!read)
        return Script::throwWrongParameters(v);
    // A successful set always answers true to the script.
    camera_.setAspect(nargs == 1 ? a : a / b);
    sq_pushbool(v, SQTrue);
    return 1;
}

const Script::ClassSpec& ScCamera::scriptClass()
{
    return kClass;
}

} // namespace Quorvantis
