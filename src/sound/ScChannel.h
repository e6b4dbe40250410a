// Audio.Channel: the script class around one channel. Scripts get channels from play and
// loop; `Audio.Channel()` makes one without a channel, which answers as a stopped one.
#pragma once

#include <memory>

#include "script/ClassBinding.h"
#include "sound/IChannel.h"
#include "sound/SuSound.h"

namespace Quorvantis {

class ScChannel {
public:
    ScChannel() = default;
    explicit ScChannel(std::shared_ptr<QvSound::IChannel> channel) : m_channel(std::move(channel)) {}

    bool isInvalid() { return !m_channel || m_channel->isInvalid(); }
    bool isPlaying() { return m_channel && m_channel->isPlaying(); }
    bool isPaused() { return m_channel && m_channel->isPaused(); }
    bool stop() { return m_channel && m_channel->stop(); }
    bool pause() { return m_channel && m_channel->pause(); }
    bool restart() { return m_channel && m_channel->restart(); }
    bool setVolume(float volume) { return m_channel && m_channel->setVolume(volume); }
    float getVolume() { return m_channel ? m_channel->getVolume() : 0.0f; }
    bool setSpeed(float speed) { return m_channel && m_channel->setSpeed(speed); }
    float getSpeed() { return m_channel ? m_channel->getSpeed() : 0.0f; }
    bool fadeTo(int64_t frames, float to) { return scriptFade(m_channel, frames, to); }
    bool fadeBetween(int64_t frames, float from, float to) { return scriptFade(m_channel, frames, from, to); }
    bool fadeOut(int64_t frames) { return scriptFadeOut(m_channel, frames); }

    // Pushes a new Audio.Channel around channel, or null for an empty one.
    static SQInteger push(HSQUIRRELVM v, std::shared_ptr<QvSound::IChannel> channel);
    static const Script::ClassSpec& scriptClass();

private:
    std::shared_ptr<QvSound::IChannel> m_channel;
};

} // namespace Quorvantis
