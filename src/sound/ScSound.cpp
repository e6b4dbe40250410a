// Audio.Sound: construction from a path (and a group to join); a file that cannot be loaded
// raises the sound-file message with the path.
#include "sound/ScSound.h"

#include "script/ScriptString.h"
#include "sound/ScGroup.h"
#include "sound/SoundSystem.h"

namespace Quorvantis {

namespace {

// Stack slot 1 holds the instance being built and the arguments start at slot 2, so nargs counts
// only the arguments: a path string alone, or a path and an Audio.Group.
SQInteger construct(HSQUIRRELVM v, SQInteger nargs)
{
    const Script::TypeInfo* type = Script::typeOf<ScSound>();
    if (!Script::canConstruct(v, 1, type))
        return Script::throwFailedCreateInstance(v);
    // A path that is not a string, or any other argument count, is refused before the group is
    // looked up.
    if ((nargs != 1 && nargs != 2) || sq_gettype(v, 2) != OT_STRING)
        return Script::throwWrongParameters(v);
    const ScGroup* group = nargs == 2 ? Script::instanceAs<ScGroup>(v, 3) : nullptr;
    if (nargs == 2 && !group)
        return Script::throwWrongParameters(v);
    std::u16string path;
    Script::getString(v, 2, path);
    // With a group, the group must also accept the new sound, and either failure ends in the error
    // below, which names the path.
    auto sound = group ? QvSound::createSound(path, group->getGroup()) : QvSound::createSound(path);
    if (!sound)
        return Script::throwError(v, u"音声ファイル '" + path + u"' の読み込みに失敗しました。");
    Script::adoptInstance(v, 1, type, new ScSound(std::move(sound)));
    return 0;
}

constexpr auto kMembers = soundClassMembers(
    {Script::Member::Kind::Constructor, "constructor", &construct, nullptr, nullptr, -1, Script::typeOf<ScSound>()});

const Script::ClassSpec kClass = Script::classSpec<ScSound>("Sound", kMembers);

} // namespace

const Script::ClassSpec& ScSound::scriptClass()
{
    return kClass;
}

} // namespace Quorvantis
