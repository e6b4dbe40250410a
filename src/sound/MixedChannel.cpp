// A group's channel: every operation goes to each member channel.
#include "sound/MixedChannel.h"

#include <algorithm>

namespace QvSound {

bool MixedChannel::stop()
{
    // Returns true whatever each member answers, and also when there are no members.
    for (const auto& channel : channels_)
        channel->stop();
    return true;
}

bool MixedChannel::pause()
{
    for (const auto& channel : channels_)
        channel->pause();
    return true;
}

bool MixedChannel::restart()
{
    for (const auto& channel : channels_)
        channel->restart();
    return true;
}

bool MixedChannel::isInvalid()
{
    // Every member is asked, so each lets its voice go once it has stopped.
    bool invalid = true;
    // The member's call sits left of the && so that a false result from an earlier member never
    // short-circuits the calls to the rest; with no members the starting true is returned.
    for (const auto& channel : channels_)
        invalid = channel->isInvalid() && invalid;
    return invalid;
}

bool MixedChannel::isPlaying()
{
    // True once any member plays; with no members std::any_of gives false.
    return std::any_of(channels_.begin(), channels_.end(), [](const auto& c) { return c->isPlaying(); });
}

bool MixedChannel::isPaused()
{
    return std::any_of(channels_.begin(), channels_.end(), [](const auto& c) { return c->isPaused(); });
}

bool MixedChannel::setVolume(float volume)
{
    // A rejected volume leaves the members and volume_ unchanged; volume_ records only what was
    // last handed down, not what the members report.
    if (!isValidVolume(volume))
        return false;
    for (const auto& channel : channels_)
        channel->setVolume(volume);
    volume_ = volume;
    return true;
}

bool MixedChannel::setSpeed(float speed)
{
    // The range is tested in negated form so that NaN fails as well: 0.5 passes, while 1.5, -0.1
    // or NaN return false before any member changes.
    if (!(speed >= 0.0f && speed <= 1.0f))
        return false;
    for (const auto& channel : channels_)
        channel->setSpeed(speed);
    speed_ = speed;
    return true;
}

bool MixedChannel::add(std::shared_ptr<IChannel> channel)
{
    if (!channel)
        return false;
    channels_.push_back(std::move(channel));
    return true;
}

bool MixedChannel::remove(const std::shared_ptr<IChannel>& channel)
{
    // Pointers compare by the object they point to, so only the first entry holding that object is
    // erased; a channel added twice stays in the list once.
    const auto it = std::find(channels_.begin(), channels_.end(), channel);
    if (it == channels_.end())
        return false;
    channels_.erase(it);
    return true;
}

bool MixedChannel::removeAt(std::uint32_t index)
{
    // For example, with 3 members index 3 or more returns false; index 1 shifts the third member
    // down to slot 1.
    if (index >= channels_.size())
        return false;
    channels_.erase(channels_.begin() + index);
    return true;
}

bool MixedChannel::clear()
{
    channels_.clear();
    return true;
}

} // namespace QvSound
