// Audio.Channel: the default constructor, the channel methods and the fades on a channel.
#include "sound/ScChannel.h"


namespace Quorvantis {

SQInteger ScChannel::push(HSQUIRRELVM v, std::shared_ptr<QvSound::IChannel> channel)
{
    // An empty channel becomes script null, still one returned value.
    if (!channel) {
        sq_pushnull(v);
        return 1;
    }
    // When the instance cannot be pushed, the result of throwUnregisteredClass is returned instead
    // of 1.
    if (!Script::pushInstance(v, Script::typeOf<ScChannel>(), new ScChannel(std::move(channel))))
        return Script::throwUnregisteredClass(v);
    return 1;
}

namespace {

// The constructor entry uses the default constructor, so a script-made Channel has no channel and
// answers as a stopped one.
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

// The members above are bound under the script name Channel.
const Script::ClassSpec kClass = Script::classSpec<ScChannel>("Channel", kMembers);

} // namespace

const Script::ClassSpec& ScChannel::scriptClass()
{
    return kClass;
}

} // namespace Quorvantis
