// The channel a group's play returns: the channels of every member that started, driven
// together. Its volume and speed are handed to each member channel as that channel's own.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "sound/IChannel.h"

namespace QvSound {

class MixedChannel : public IChannel {
public:
    bool stop() override;
    bool pause() override;
    bool restart() override;
    // True when every member is (also when there is none).
    bool isInvalid() override;
    bool isPlaying() override;
    bool isPaused() override;
    // 0 to 1.
    bool setVolume(float volume) override;
    float getVolume() override { return volume_; }
    // 0 to 1: a group's channel only slows its members down.
    bool setSpeed(float speed) override;
    float getSpeed() override { return speed_; }

    std::uint32_t count() const { return static_cast<std::uint32_t>(channels_.size()); }
    // False for an empty channel.
    bool add(std::shared_ptr<IChannel> channel);
    // Removes the first entry that is this very channel; false if there is none.
    bool remove(const std::shared_ptr<IChannel>& channel);
    bool removeAt(std::uint32_t index);
    bool clear();

private:
    float volume_ = 1.0f;
    float speed_ = 1.0f;
    std::vector<std::shared_ptr<IChannel>> channels_;
};

} // namespace QvSound
