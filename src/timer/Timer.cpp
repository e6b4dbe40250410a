// The stopwatch: a base tick while running, a stored value while paused.
#include "timer/Timer.h"

namespace QvTimer::Core {

Timer::Timer(std::shared_ptr<IClock> clock)
    : clock_(clock ? std::move(clock) : systemClock()), base_(clock_->now()) {}

bool Timer::isPaused() { return paused_; }

bool Timer::setTime(uint32_t ms) {
    stored_ = ms;
    // base_ is set so that now - base_ equals ms even when ms exceeds the current tick: with now
    // 100 and ms 250 the subtraction wraps, and getTime's wrapping subtraction gives 250 back.
    base_ = clock_->now() - ms;
    return true;
}

uint32_t Timer::getTime() { return paused_ ? stored_ : clock_->now() - base_; }

bool Timer::resume() {
    if (!paused_) return false;
    // Re-anchoring base_ to the current tick leaves the paused interval out: stopped at 40 and
    // resumed later, getTime continues from 40.
    setTime(stored_);
    paused_ = false;
    return true;
}

bool Timer::pause() {
    if (paused_) return false;
    // Read before paused_ is set, so getTime still takes the running branch.
    stored_ = getTime();
    paused_ = true;
    return true;
}

bool Timer::reset() { return setTime(0); }

} // namespace QvTimer::Core

namespace QvTimer {
std::shared_ptr<ITimer> createTimer(std::shared_ptr<IClock> clock) {
    return std::make_shared<Core::Timer>(std::move(clock));
}
} // namespace QvTimer
