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

} // namespace QvTimer
