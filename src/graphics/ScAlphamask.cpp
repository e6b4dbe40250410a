// Graphics.Effect2D.Alphamask: construction from a mask image and the blend rate, which
// makes a new effect each time it changes.
#include "graphics/ScAlphamask.h"

#include "graphics/Graphics.h"
#include "graphics/SuGraphicsValues.h"
#include "graphics/SuImage.h"

namespace Quorvantis {

namespace {

// Builds the script instance in stack slot 1. It reads the mask image from slot 2 and the optional
// rate from slot 3. It builds one alphamap effect from them. Construction is refused when the slot
// cannot hold an ScAlphamask or when no effect can be made.
SQInteger construct(HSQUIRRELVM v, SQInteger nargs)
{
    const Script::TypeInfo* type = Script::typeOf<ScAlphamask>();
    if (!Script::canConstruct(v, 1, type))
        return Script::throwFailedCreateInstance(v);
    const SuImage* mask = readImage(v, 2);
    SQFloat rate = 0.5f;
    // nargs counts the script arguments. Only the "xf" row, with arity 2, supplies a rate at stack
    // slot 3; otherwise 0.5 stays.
    if (nargs >= 2)
        Script::Value<SQFloat>::get(v, 3, rate);
    // An argument that is not an image yields an empty texture, which is still passed to the
    // effect factory.
    auto texture = mask ? mask->getImage()->getTexture() : nullptr;
    auto effect = QvGraphics::createAlphamapEffect(texture, float(rate));
    if (!effect)
        return Script::throwFailedCreateInstance(v);
    // The texture is kept so that setBlendRate can rebuild the effect from the same mask.
    Script::adoptInstance(v, 1, type, new ScAlphamask(std::move(effect), std::move(texture), float(rate)));
    return 0;
}

// Both constructor rows share construct and differ only in pattern and arity.
constexpr Script::Member constructorRow(const char* pattern, SQInteger arity)
{
    return {Script::Member::Kind::Constructor, "constructor", &construct, nullptr, pattern, arity,
            Script::typeOf<ScAlphamask>()};
}

const Script::Member kMembers[] = {
    constructorRow("x", 1),
    constructorRow("xf", 2),
    Script::method<&ScAlphamask::setBlendRate>("setBlendRate"),
    Script::method<&ScAlphamask::getBlendRate>("getBlendRate"),
};

const Script::ClassSpec kClass = Script::classSpec<ScAlphamask>("Alphamask", kMembers);

} // namespace

// Any change of rate builds a whole new effect from the stored mask. If that fails, the current
// effect and rate_ both stay as they were. They are replaced together, so getBlendRate always
// matches the effect in use.
bool ScAlphamask::setBlendRate(float rate)
{
    auto effect = QvGraphics::createAlphamapEffect(mask_, rate);
    if (!effect)
        return false;
    setEffect(std::move(effect));
    rate_ = rate;
    return true;
}

const Script::ClassSpec& ScAlphamask::scriptClass()
{
    return kClass;
}

} // namespace Quorvantis
