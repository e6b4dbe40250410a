// One playing instance of a sound (or, for a group, of all its members at once). Once its
// voice has stopped (the data ran out, stop(), the engine went) it is invalid for good, and
// every operation answers false / 0 but the volume and speed it last had.
#pragma once

namespace QvSound {

// The one range of volumes, for the setters and the fades alike: 0 to 1; NaN is outside.
inline bool isValidVolume(float volume)
{
    return volume >= 0.0f && volume <= 1.0f;
}

class IChannel {
public:
    virtual ~IChannel() = default;
    virtual bool stop() = 0;
    virtual bool pause() = 0;
    virtual bool restart() = 0;
    // Stopped for good; a paused channel is still valid.
    virtual bool isInvalid() = 0;
    virtual bool isPlaying() = 0;
    virtual bool isPaused() = 0;
    // The channel's own factor (0 to 1), multiplied with its sound's and groups' volumes.
    virtual bool setVolume(float volume) = 0;
    virtual float getVolume() = 0;
    // The channel's own factor, multiplied with its sound's and groups' speeds.
    virtual bool setSpeed(float speed) = 0;
    virtual float getSpeed() = 0;
};

} // namespace QvSound
