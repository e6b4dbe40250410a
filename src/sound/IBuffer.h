// One playing voice over one sound reader. Positions and lengths are sample frames, volume a
// linear factor (0 to 1), speed a resampling ratio (1/1024 to 2) that changes tempo and pitch.
// Every operation answers false / 0 once the buffer has lost its voice (engine torn down).
#pragma once

#include <cstdint>

#include "sound/SoundFormat.h"

namespace QvSound {

class IBuffer {
public:
    virtual ~IBuffer() = default;
    // Stops, then plays from startFrame to the end once. False if startFrame >= getLength().
    virtual bool play(std::uint32_t startFrame) = 0;
    // Stops, then plays from startFrame; at the end restarts from loopStart loopCount more
    // times (0: without end). False if either position is >= getLength().
    virtual bool loop(std::uint32_t startFrame, std::int32_t loopCount, std::uint32_t loopStart) = 0;
    // Silences the voice within one device period; the reader keeps its position.
    virtual bool stop() = 0;
    // Only while playing: holds the position until restart(). A paused buffer still plays.
    virtual bool pause() = 0;
    // Only while paused.
    virtual bool restart() = 0;
    virtual bool isPlaying() = 0;
    virtual bool isPaused() = 0;
    virtual SoundFormat getFormat() = 0;
    virtual bool setVolume(float volume) = 0;
    virtual float getVolume() = 0;
    virtual bool setSpeed(float speed) = 0;
    virtual float getSpeed() = 0;
    virtual bool seek(std::uint32_t frame) = 0;
    virtual std::uint32_t tell() = 0;
    virtual std::uint32_t getLength() = 0;
};

} // namespace QvSound
