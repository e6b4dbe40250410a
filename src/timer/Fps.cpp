// The frame limiter: sleeps until the scheduled end of the frame, giving the processor up
// for the whole remaining time and looking at the clock again after each sleep.
#include "timer/Fps.h"

namespace QvTimer::Core {

Fps::Fps(uint32_t fps, std::shared_ptr<IClock> clock)
    : clock_(clock ? std::move(clock) : systemClock()), fps_(fps), base_(clock_->now()) {}

void Fps::restartCycle() {
    count_ = 0;
    base_ = clock_->now();
    lastTarget_ = 0;
}

bool Fps::setFps(uint32_t fps) {
    if (fps != fps_) {
        fps_ = fps;
        restartCycle();
    }
    return true;
}

uint32_t Fps::getFps() { return fps_; }

bool Fps::wait() {
    if (fps_ == 0) return false;

    const uint32_t elapsed = clock_->now() - base_;
    // Measured against the previous frame's scheduled end rather than the previous call, so
    // that long frame periods (below 5 fps) and the first frame of a cycle are judged alike.
    if (elapsed > lastTarget_ + STALL_MS) {
        restartCycle();
        return true;
    }

    const uint32_t target = static_cast<uint32_t>(1000.0 / fps_ * (static_cast<double>(count_) + 1.0) + 0.5);
    for (;;) {
        const uint32_t now = clock_->now() - base_;
        if (now >= target) break;
        clock_->sleep(target - now);
    }

    if (count_ >= fps_ - 1) {
        restartCycle();
    } else {
        ++count_;
        lastTarget_ = target;
    }
    return target < elapsed;
}

} // namespace QvTimer::Core

namespace QvTimer {
std::shared_ptr<IFps> createFps(uint32_t fps, std::shared_ptr<IClock> clock) {
    return std::make_shared<Core::Fps>(fps, std::move(clock));
}
} // namespace QvTimer
