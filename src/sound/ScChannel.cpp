// Audio.Channel: the default constructor, the channel methods and the fades on a channel.
#include "sound/ScChannel.h"

#include "sound/SoundSystem.h"
#include "sound/SuSound.h"

namespace Quorvantis {

bool ScChannel::fadeTo(int64_t frames, float to)
{
    uint32_t n = 0;
    return frameCount(frames, n) && QvSound::fade(m_channel, n, to);
}

bool ScChannel::fadeBetween(int64_t frames, float from, float to)
{
    uint32_t n = 0;
    return frameCount(frames, n) && QvSound::fade(m_channel, n, from, to);
}

bool ScChannel::fadeOut(int64_t frames)
{
    uint32_t n = 0;
    return frameCount(frames, n) && QvSound::fadeOut(m_channel, n);
}

SQInteger ScChannel::push(HSQUIRRELVM v, std::shared_ptr<QvSound::IChannel> channel)
{
    if (!channel) {
        sq_pushnull(v);
        return 1;
    }
    if (!Script::pushInstance(v, Script::typeOf<ScChannel>(), new ScChannel(std::move(channel))))
        return Script::throwUnregisteredClass(v);
    return 1;
}

namespace {

const Script::Member kMembers[] = {
    Script::constructor<ScChannel>(),
    Script::method<&ScChannel::isInvalid>("isInvalid"),
    Script::method<&ScChannel::isPlaying>("isPlaying"),
    Script::method<&ScChannel::isPaused>("isPaused"),
    Script::method<&ScChannel::stop>("stop"),
    Script::method<&ScChannel::pause>("pause"),
    Script::method<&ScChannel::restart>("restart"),
    Script::method<&ScChannel::setVolume>("setVolume"),
    Script::method<&ScChannel::getVolume>("getVolume"),
    Script::method<&ScChannel::setSpeed>("setSpeed"),
    Script::method<&ScChannel::getSpeed>("getSpeed"),
    Script::method<&ScChannel::fadeTo>("fade"),
    Script::method<&ScChannel::fadeBetween>("fade"),
    Script::method<&ScChannel::fadeOut>("fadeOut"),
};

const Script::ClassSpec kClass = Script::classSpec<ScChannel>("Channel", kMembers);

} // namespace

const Script::ClassSpec& ScChannel::scriptClass()
{
    return kClass;
}

} // namespace Quorvantis
