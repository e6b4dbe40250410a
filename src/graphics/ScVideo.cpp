// Graphics.Video: loading at construction, and the video's methods.
#include "graphics/ScVideo.h"

#include "graphics/Graphics.h"
#include "script/Binding.h"

namespace Quorvantis {

namespace {

// DEBUG in the root table, as the bootstrap or the program left it.
bool debugMode(HSQUIRRELVM v)
{
    // The stack top is saved so it can be put back afterwards, whether or not the lookup succeeds.
    const SQInteger top = sq_gettop(v);
    sq_pushroottable(v);
    sq_pushstring(v, _SC("DEBUG"), -1);
    SQBool debug = SQFalse;
    // rawget skips metamethods and delegates; a missing DEBUG leaves the flag false.
    if (SQ_SUCCEEDED(sq_rawget(v, -2)))
        sq_tobool(v, -1, &debug);
    // Pops the root table and the key or value in one step.
    sq_settop(v, top);
    return debug == SQTrue;
}

// There is only one form, so the argument count is not needed; the path is in slot 2.
SQInteger construct(HSQUIRRELVM v, SQInteger)
{
    const Script::TypeInfo* type = Script::typeOf<ScVideo>();
    if (!Script::canConstruct(v, 1, type))
        return Script::throwFailedCreateInstance(v);
    std::u16string path;
    Script::getString(v, 2, path);
    std::u16string why;
    // On failure, why holds the loader's reason, which is used only for the debug print.
    auto video = QvGraphics::loadVideo(path, &why);
    if (!video) {
        SQPRINTFUNCTION print = sq_getprintfunc(v);
        // Because of short-circuit evaluation, the root table is read only when a print function
        // is set.
        if (print && debugMode(v))
            print(v, _SC("video '%s': %s\n"), path.c_str(), why.c_str());
        return Script::throwError(v, u"動画ファイル '" + path + u"' の読み込みに失敗しました。");
    }
    // Attaches the wrapper to the instance in slot 1 and pushes nothing.
    Script::adoptInstance(v, 1, type, new ScVideo(std::move(video)));
    return 0;
}

// Width and height are bound through SuImage, since ScVideo is built as an image over the same
// video.
const Script::Member kMembers[] = {
    {Script::Member::Kind::Constructor, "constructor", &construct, nullptr, "s", 1, Script::typeOf<ScVideo>()},
    Script::method<&ScVideo::play>("play"),
    Script::method<&ScVideo::loop>("loop"),
    Script::method<&ScVideo::stop>("stop"),
    Script::method<&ScVideo::pause>("pause"),
    Script::method<&ScVideo::restart>("restart"),
    Script::method<&ScVideo::isPlaying>("isPlaying"),
    Script::method<&ScVideo::isLooped>("isLooped"),
    Script::method<&ScVideo::isPaused>("isPaused"),
    Script::method<&ScVideo::setVolume>("setVolume"),
    Script::method<&ScVideo::getVolume>("getVolume"),
    Script::method<&ScVideo::setCursor>("setCursor"),
    Script::method<&ScVideo::getCursor>("getCursor"),
    Script::method<&ScVideo::getLength>("getLength"),
    Script::method<&SuImage::getWidth>("getWidth"),
    Script::method<&SuImage::getHeight>("getHeight"),
};

// Registered under the script name Video.
const Script::ClassSpec kClass = Script::classSpec<ScVideo>("Video", kMembers);

} // namespace

// The same object on every call.
const Script::ClassSpec& ScVideo::scriptClass()
{
    return kClass;
}

} // namespace Quorvantis
