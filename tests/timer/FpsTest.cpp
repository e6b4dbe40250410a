/*
 * Drives Fps through a FakeClock so every sleep and every frame end can be checked to the
 * millisecond. frameEnds plays a game loop: it spends `work` ms on a frame, calls wait, and
 * records the tick relative to where the run began, so results do not depend on the clock's start
 * value. The cases pin the rounded per-frame schedule, late frames that skip the sleep, stalls
 * that restart the schedule, rate changes, a rate of 0 and tick wrap.
 */
#include "FakeClock.h"
#include "timer/Fps.h"

#include <gtest/gtest.h>

#include <vector>

using QvTimer::Core::Fps;
using QvTimerTest::FakeClock;

namespace {

// The tick after each wait of `frames` consecutive frames with `work` ms between them.
std::vector<uint32_t> frameEnds(Fps& fps, FakeClock& clock, int frames, uint32_t work = 0) {
    std::vector<uint32_t> ends;
    // Unsigned subtraction from this start keeps the offsets right even when the tick counter
    // wraps, which TickWrapIsHarmless relies on.
    const uint32_t start = clock.now();
    for (int i = 0; i < frames; ++i) {
        clock.advance(work);
        fps.wait();
        ends.push_back(clock.now() - start);
    }
    return ends;
}

} // namespace

TEST(Fps, SixtyFramesEndOnTheRoundedScheduleAndFillOneSecond) {
    auto clock = std::make_shared<FakeClock>();
    Fps fps(60, clock);
    const auto ends = frameEnds(fps, *clock, 120, 5);
    EXPECT_EQ(ends[0], 17u);
    EXPECT_EQ(ends[1], 33u);
    EXPECT_EQ(ends[2], 50u);
    EXPECT_EQ(ends[3], 67u);
    EXPECT_EQ(ends[59], 1000u);
    EXPECT_EQ(ends[60], 1017u);  // the next cycle is anchored where the last one ended
    EXPECT_EQ(ends[119], 2000u);
}

// Each rate's 3*rate frames must end exactly at 3000 ms, including rates such as 144 whose frame
// length is not a whole number of milliseconds.
TEST(Fps, RatesKeepTheirFrameCountPerSecond) {
    for (uint32_t rate : {1u, 2u, 30u, 60u, 144u, 1000u}) {
        auto clock = std::make_shared<FakeClock>();
        Fps fps(rate, clock);
        const auto ends = frameEnds(fps, *clock, static_cast<int>(rate) * 3, 1);
        EXPECT_EQ(ends.back(), 3000u) << rate;
    }
}

TEST(Fps, ReportsALateFrameAndDoesNotSleepForIt) {
    auto clock = std::make_shared<FakeClock>();
    Fps fps(60, clock);
    clock->advance(10);
    EXPECT_FALSE(fps.wait());  // on time: sleeps to 17
    EXPECT_EQ(clock->sleptTotal(), 7u);
    clock->advance(30);        // entry at 47 > target 33
    EXPECT_TRUE(fps.wait());
    EXPECT_EQ(clock->sleptTotal(), 7u);
    clock->advance(1);         // entry at 48 < target 50
    EXPECT_FALSE(fps.wait());
    // The third wait sleeps 2, from 48 to its target of 50, so the schedule kept its place after
    // the late frame.
    EXPECT_EQ(clock->sleptTotal(), 9u);
}

TEST(Fps, AStallRestartsTheScheduleInsteadOfABurst) {
    // Wherever the stall falls in the cycle, the frames after it are paced again at once.
    for (int before : {0, 5, 59, 60}) {
        auto clock = std::make_shared<FakeClock>();
        Fps fps(60, clock);
        frameEnds(fps, *clock, before);
        clock->sleeps.clear();
        // 500 ms is far longer than one 17 ms frame, so the wait reports lateness and the next
        // frames are timed from this point rather than rushed to catch up.
        clock->advance(500);
        EXPECT_TRUE(fps.wait()) << before;
        EXPECT_TRUE(clock->sleeps.empty()) << before;
        const auto ends = frameEnds(fps, *clock, 3);
        EXPECT_EQ(ends, (std::vector<uint32_t>{17, 33, 50})) << before;
    }
}

// At 2 fps a frame lasts 500 ms, and waits of that length must still sleep to the schedule rather
// than count as a stall.
TEST(Fps, SlowRatesAreNotMistakenForStalls) {
    auto clock = std::make_shared<FakeClock>();
    Fps fps(2, clock);
    const auto ends = frameEnds(fps, *clock, 4, 50);
    EXPECT_EQ(ends, (std::vector<uint32_t>{500, 1000, 1500, 2000}));
}

TEST(Fps, ChangingTheRateStartsANewCycle) {
    auto clock = std::make_shared<FakeClock>();
    Fps fps(60, clock);
    frameEnds(fps, *clock, 10);
    EXPECT_TRUE(fps.setFps(60));  // same rate: the cycle goes on
    EXPECT_EQ(frameEnds(fps, *clock, 1), std::vector<uint32_t>{16});  // frame 11 ends at 183, 167 + 16
    // A new rate anchors a fresh cycle at the current tick, so the 30 fps frames end 33 and 67 ms
    // from here.
    EXPECT_TRUE(fps.setFps(30));
    EXPECT_EQ(fps.getFps(), 30u);
    EXPECT_EQ(frameEnds(fps, *clock, 2), (std::vector<uint32_t>{33, 67}));
}

TEST(Fps, ZeroMeansNoLimit) {
    auto clock = std::make_shared<FakeClock>();
    Fps fps(0, clock);
    clock->advance(1000);
    EXPECT_FALSE(fps.wait());
    EXPECT_TRUE(clock->sleeps.empty());
    // The factory behaves the same at rate 0: wait returns false.
    EXPECT_EQ(QvTimer::createFps(0)->wait(), false);
}

TEST(Fps, TickWrapIsHarmless) {
    // This start is 16 ticks below the wrap, so the first frame's target lies past 2^32 and must
    // still be reached after 17 ms.
    auto clock = std::make_shared<FakeClock>(0xFFFFFFF0u);
    Fps fps(60, clock);
    EXPECT_EQ(frameEnds(fps, *clock, 3), (std::vector<uint32_t>{17, 33, 50}));
}
