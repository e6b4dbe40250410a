// A frame limiter: wait() sleeps until the scheduled end of the current frame, with the
// schedule anchored anew every `fps` frames so that rounding never accumulates.
#pragma once

#include <cstdint>

namespace QvTimer {

class IFps {
public:
    virtual ~IFps() = default;
    // A different rate starts a new cycle; the same rate changes nothing. Always true.
    virtual bool setFps(uint32_t fps) = 0;
    virtual uint32_t getFps() = 0;
    // Sleeps until the frame's scheduled end; true when the frame was already late on entry.
    // With a rate of 0 it returns false at once.
    virtual bool wait() = 0;
};

} // namespace QvTimer
