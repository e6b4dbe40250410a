// A clock for deterministic timer tests: time moves only when a test or a sleep moves it.
#pragma once

#include "timer/IClock.h"

#include <vector>

namespace QvTimerTest {

class FakeClock final : public QvTimer::IClock {
public:
    explicit FakeClock(uint32_t start = 1000) : now_(start) {}
    uint32_t now() override { return now_; }
    void sleep(uint32_t ms) override {
        sleeps.push_back(ms);
        now_ += ms;
    }
    void advance(uint32_t ms) { now_ += ms; }
    uint32_t sleptTotal() const {
        uint32_t total = 0;
        for (uint32_t s : sleeps) total += s;
        return total;
    }

    std::vector<uint32_t> sleeps;

private:
    uint32_t now_;
};

} // namespace QvTimerTest
