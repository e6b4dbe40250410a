// The stopwatch on an injectable clock; differences are taken modulo 2^32, so the tick
// counter's wrap is harmless.
#pragma once

#include "timer/IClock.h"
#include "timer/ITimer.h"

#include <memory>

namespace QvTimer::Core {

class Timer final : public ITimer {
public:
    explicit Timer(std::shared_ptr<IClock> clock = systemClock());

    bool isPaused() override;
    bool setTime(uint32_t ms) override;
    uint32_t getTime() override;
    bool resume() override;
    bool pause() override;
    bool reset() override;

private:
    std::shared_ptr<IClock> clock_;
    uint32_t base_;        // while running, elapsed = now - base_
    uint32_t stored_ = 0;  // elapsed while paused
    bool paused_ = false;
};

} // namespace QvTimer::Core

namespace QvTimer {
// A new running timer at 0.
std::shared_ptr<ITimer> createTimer(std::shared_ptr<IClock> clock = systemClock());
} // namespace QvTimer
