// The time source of timers and frame limiters: a millisecond tick counter that wraps
// modulo 2^32 and a way to give up the thread. Tests inject a clock that sleeps by advancing.
#pragma once

#include <cstdint>
#include <memory>

namespace QvTimer {

class IClock {
public:
    virtual ~IClock() = default;
    // Monotonic milliseconds; only differences (taken modulo 2^32) mean anything.
    virtual uint32_t now() = 0;
    // Blocks the thread for about ms milliseconds without using the processor.
    virtual void sleep(uint32_t ms) = 0;
};

// The process-wide monotonic clock (steady_clock), shared by every timer by default.
std::shared_ptr<IClock> systemClock();

// From now on the system clock's sleeps return at once and move the clock on by the time they
// would have slept, so everything paced by it (Util.fwait, Util.Fps, timers, sleep) sees the
// time of a paced run without the waiting. For replays run as fast as the machine allows.
void skipSystemClockSleeps();

} // namespace QvTimer
