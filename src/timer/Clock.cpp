// The system clock: steady_clock in whole milliseconds, truncated to 32 bits like the
// platform tick counter it stands for; sleeping goes to the scheduler.
#include "timer/IClock.h"

#include <chrono>
#include <thread>

namespace QvTimer {
namespace {

class SteadyClock final : public IClock {
public:
    uint32_t now() override {
        using namespace std::chrono;
        return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    }
    void sleep(uint32_t ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
};

} // namespace

std::shared_ptr<IClock> systemClock() {
    static const std::shared_ptr<IClock> clock = std::make_shared<SteadyClock>();
    return clock;
}

} // namespace QvTimer
