// A sound and its channels; the group tree's factor products are walked up from the sound.
#include "sound/Sound.h"

#include <algorithm>

namespace QvSound {

float chainVolume(std::shared_ptr<IGroup> group)
{
    float factor = 1.0f;
    // Walks from the group up through each parent until one has none, multiplying as it goes: a
    // group at 0.5 under a root at 0.8 gives 0.4.
    for (; group; group = group->getGroup())
        factor *= group->getVolume();
    return factor;
}

float chainSpeed(std::shared_ptr<IGroup> group)
{
    float factor = 1.0f;
    for (; group; group = group->getGroup())
        factor *= group->getSpeed();
    return factor;
}

Sound::Sound(std::weak_ptr<IEngine> engine, std::shared_ptr<ISoundData> data)
    : engine_(std::move(engine)), data_(std::move(data)) {}

template<class Start>
std::shared_ptr<IChannel> Sound::startChannel(Start start)
{
    if (channels_.size() >= sweepAt_)
        removeFinishedChannels();
    // Each play reads through a fresh clone of the data, so every channel keeps its own read
    // position; any failed step returns an empty channel and lists nothing.
    const std::shared_ptr<IEngine> engine = engine_.lock();
    if (!engine)
        return {};
    std::shared_ptr<ISoundData> reader = data_->clone();
    if (!reader)
        return {};
    std::shared_ptr<IBuffer> buffer = engine->createBuffer(std::move(reader));
    if (!buffer)
        return {};
    const std::shared_ptr<IGroup> group = getGroup();
    // The channel gets the sound's own factor times the group chain's before it starts; if start
    // fails, the channel is dropped without being listed.
    auto channel = std::make_shared<Channel>(buffer, chainVolume(group) * volume_, chainSpeed(group) * speed_);
    if (!start(*buffer))
        return {};
    channels_.push_back(channel);
    return channel;
}

std::shared_ptr<IChannel> Sound::play(std::uint32_t startFrame)
{
    return startChannel([&](IBuffer& buffer) { return buffer.play(startFrame); });
}

std::shared_ptr<IChannel> Sound::loop(std::uint32_t startFrame, std::int32_t loopCount, std::uint32_t loopStart)
{
    return startChannel([&](IBuffer& buffer) { return buffer.loop(startFrame, loopCount, loopStart); });
}

bool Sound::stop()
{
    for (const auto& channel : channels_)
        channel->stop();
    removeFinishedChannels();
    return true;
}

bool Sound::pause()
{
    removeFinishedChannels();
    for (const auto& channel : channels_)
        channel->pause();
    return true;
}

bool Sound::restart()
{
    removeFinishedChannels();
    for (const auto& channel : channels_)
        channel->restart();
    return true;
}

bool Sound::isPlaying()
{
    removeFinishedChannels();
    return std::any_of(channels_.begin(), channels_.end(), [](const auto& c) { return c->isPlaying(); });
}

bool Sound::isPaused()
{
    removeFinishedChannels();
    return std::any_of(channels_.begin(), channels_.end(), [](const auto& c) { return c->isPaused(); });
}

bool Sound::setVolume(float volume)
{
    removeFinishedChannels();
    // The sweep runs even when the volume is refused, and a refused value leaves volume_ and the
    // channels unchanged.
    if (!isValidVolume(volume))
        return false;
    volume_ = volume;
    applyParentVolume(chainVolume(getGroup()));
    return true;
}

bool Sound::setSpeed(float speed)
{
    removeFinishedChannels();
    // Speeds from 0 to 2 inclusive are accepted; NaN fails both comparisons and is refused.
    if (!(speed >= 0.0f && speed <= 2.0f))
        return false;
    speed_ = speed;
    applyParentSpeed(chainSpeed(getGroup()));
    return true;
}

void Sound::setGroup(std::shared_ptr<IGroup> group)
{
    // Only the weak link is stored, and live channels are rescaled to the new chain at once; an
    // empty group gives factor 1.
    group_ = group;
    applyParentVolume(chainVolume(group));
    applyParentSpeed(chainSpeed(group));
}

void Sound::applyParentVolume(float factor)
{
    for (const auto& channel : channels_)
        channel->setParentVolume(factor * volume_);
}

void Sound::applyParentSpeed(float factor)
{
    for (const auto& channel : channels_)
        channel->setParentSpeed(factor * speed_);
}

void Sound::removeFinishedChannels()
{
    std::erase_if(channels_, [](const auto& channel) { return channel->isInvalid(); });
    // The next threshold is twice the number of survivors, and at least 16: 20 survivors put the
    // next sweep from play or loop at 40 channels.
    sweepAt_ = std::max(MIN_SWEEP, 2 * channels_.size());
}

} // namespace QvSound
