// Audio.Group: construction (no argument, or a parent group; any other argument is "wrong
// number of parameters") and the methods it shares with Audio.Sound.
#include "sound/ScGroup.h"

#include "sound/SoundSystem.h"

namespace Quorvantis {

namespace {

SQInteger construct(HSQUIRRELVM v, SQInteger nargs)
{
    const Script::TypeInfo* type = Script::typeOf<ScGroup>();
    if (!Script::canConstruct(v, 1, type))
        return Script::throwFailedCreateInstance(v);
    std::shared_ptr<QvSound::IGroup> group;
    if (nargs == 0) {
        group = QvSound::createGroup();
    } else {
        const ScGroup* parent = nargs == 1 ? Script::instanceAs<ScGroup>(v, 2) : nullptr;
        if (!parent)
            return Script::throwWrongParameters(v);
        group = QvSound::createGroup(parent->getGroup());
    }
    if (!group)
        return Script::throwFailedCreateInstance(v);
    Script::adoptInstance(v, 1, type, new ScGroup(std::move(group)));
    return 0;
}

constexpr auto kMembers = soundClassMembers(
    {Script::Member::Kind::Constructor, "constructor", &construct, nullptr, nullptr, -1, Script::typeOf<ScGroup>()});

const Script::ClassSpec kClass = Script::classSpec<ScGroup>("Group", kMembers);

} // namespace

const Script::ClassSpec& ScGroup::scriptClass()
{
    return kClass;
}

} // namespace Quorvantis
