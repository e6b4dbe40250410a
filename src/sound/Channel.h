// The channel of one play of a sound: owns the voice while it plays and lets it go as soon as
// it is found stopped, so a handle a script keeps costs no voice and no decoder.
#pragma once

#include <memory>

#include "sound/IBuffer.h"
#include "sound/IChannel.h"

namespace QvSound {

class Channel : public IChannel {
public:
    // Sets the voice to the parent factors (the sound's and its groups' products) at once,
    // so a voice that starts afterwards starts at them.
    Channel(std::shared_ptr<IBuffer> buffer, float parentVolume, float parentSpeed);

    bool stop() override;
    bool pause() override;
    bool restart() override;
    bool isInvalid() override;
    bool isPlaying() override;
    bool isPaused() override;
    // 0 to 1.
    bool setVolume(float volume) override;
    float getVolume() override { return volume_; }
    // 0.5 to 2. The voice refuses a product outside its range and keeps its speed.
    bool setSpeed(float speed) override;
    float getSpeed() override { return speed_; }

    // The product of the sound's and its groups' factors changed.
    void setParentVolume(float factor);
    void setParentSpeed(float factor);

private:
    std::shared_ptr<IBuffer> buffer_; // empty once the voice has stopped
    float volume_ = 1.0f;
    float speed_ = 1.0f;
    float parentVolume_;
    float parentSpeed_;
};

} // namespace QvSound
