// The system clock: steady_clock in whole milliseconds, truncated to 32 bits like the
// platform tick counter it stands for; sleeping goes to the scheduler, or, once sleeps are
// skipped, only moves the clock on.
#include "timer/IClock.h"

#include <chrono>
#include <thread>

namespace QvTimer {
namespace {

class SteadyClock final : public IClock {
public:
    uint32_t now() override {
        using namespace std::chrono;
        const auto real = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
        return static_cast<uint32_t>(real + skipped_);
    }
    void sleep(uint32_t ms) override {
        if (skipping_)
            skipped_ += ms;
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
    void skipSleeps() { skipping_ = true; }

private:
    // Host thread only, like every user of the clock.
    bool skipping_ = false;
    int64_t skipped_ = 0; // milliseconds slept without waiting, added to the real time
};

SteadyClock& steadyClock() {
    static SteadyClock clock;
    return clock;
}

} // namespace

std::shared_ptr<IClock> systemClock() {
    // Shared without ownership: the clock lives as long as the process.
    static const std::shared_ptr<IClock> clock(&steadyClock(), [](IClock*) {});
    return clock;
}

void skipSystemClockSleeps() {
    steadyClock().skipSleeps();
}

} // namespace QvTimer
