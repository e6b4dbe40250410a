// The frame limiter on an injectable clock. Frame ends are scheduled at 1000/fps ms steps
// from the start of a cycle of `fps` frames; each cycle starts where the last one ended.
#pragma once

#include "timer/IClock.h"
#include "timer/IFps.h"

#include <memory>

namespace QvTimer::Core {

class Fps final : public IFps {
public:
    explicit Fps(uint32_t fps, std::shared_ptr<IClock> clock = systemClock());

    bool setFps(uint32_t fps) override;
    uint32_t getFps() override;
    bool wait() override;

    // A frame that ends more than this many milliseconds behind its schedule is not made
    // up by a burst of unpaced frames: the schedule starts again from there.
    static constexpr uint32_t STALL_MS = 200;

private:
    void restartCycle();

    std::shared_ptr<IClock> clock_;
    uint32_t fps_;
    uint32_t count_ = 0;       // frames completed in the current cycle
    uint32_t base_;            // tick at which the current cycle started
    uint32_t lastTarget_ = 0;  // scheduled end of the previous frame, ms after base_
};

} // namespace QvTimer::Core

namespace QvTimer {
std::shared_ptr<IFps> createFps(uint32_t fps, std::shared_ptr<IClock> clock = systemClock());
} // namespace QvTimer
