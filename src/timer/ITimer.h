// A millisecond stopwatch that can be paused, set and reset.
#pragma once

#include <cstdint>

namespace QvTimer {

class ITimer {
public:
    virtual ~ITimer() = default;
    virtual bool isPaused() = 0;
    // Makes the elapsed time ms; the paused state is kept. Always true.
    virtual bool setTime(uint32_t ms) = 0;
    // Elapsed milliseconds (modulo 2^32): frozen while paused.
    virtual uint32_t getTime() = 0;
    // False if it was not paused.
    virtual bool resume() = 0;
    // False if it was already paused.
    virtual bool pause() = 0;
    // setTime(0).
    virtual bool reset() = 0;
};

} // namespace QvTimer
