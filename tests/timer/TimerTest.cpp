/*
 * Checks Timer against a FakeClock that starts at tick 1000, so elapsed time must be measured from
 * the timer's creation and not from tick 0. The fixture builds the timer on that clock. Each test
 * then advances the clock and checks getTime through pause, resume, setTime and reset, whose bool
 * results tell whether the state changed. Two further cases cover tick wrap and the real system
 * clock.
 */
#include "FakeClock.h"
#include "timer/Timer.h"

#include <gtest/gtest.h>

using QvTimer::Core::Timer;
using QvTimerTest::FakeClock;

namespace {

struct TimerTest : ::testing::Test {
    // The clock is declared before the timer, so it is constructed first and already exists when
    // the timer is initialised from it.
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    Timer timer{clock};
};

} // namespace

TEST_F(TimerTest, RunsFromZero) {
    EXPECT_FALSE(timer.isPaused());
    EXPECT_EQ(timer.getTime(), 0u);
    clock->advance(250);
    EXPECT_EQ(timer.getTime(), 250u);
}

TEST_F(TimerTest, PauseFreezesAndResumeContinues) {
    clock->advance(100);
    EXPECT_TRUE(timer.pause());
    EXPECT_TRUE(timer.isPaused());
    clock->advance(500);
    EXPECT_EQ(timer.getTime(), 100u);
    EXPECT_FALSE(timer.pause());  // already paused: nothing changes
    EXPECT_EQ(timer.getTime(), 100u);

    // Resuming adds nothing for the 500 ms spent paused.
    EXPECT_TRUE(timer.resume());
    EXPECT_FALSE(timer.isPaused());
    EXPECT_EQ(timer.getTime(), 100u);
    clock->advance(40);
    EXPECT_EQ(timer.getTime(), 140u);
    EXPECT_FALSE(timer.resume());  // running: nothing changes
    EXPECT_EQ(timer.getTime(), 140u);
}

TEST_F(TimerTest, SetAndResetKeepThePausedState) {
    timer.pause();
    // Setting while paused stores the value and leaves the timer paused, so the next 300 ms do not
    // count.
    EXPECT_TRUE(timer.setTime(5000));
    clock->advance(300);
    EXPECT_EQ(timer.getTime(), 5000u);
    EXPECT_TRUE(timer.isPaused());
    timer.resume();
    clock->advance(7);
    EXPECT_EQ(timer.getTime(), 5007u);

    timer.pause();
    // Reset while paused gives 0 and stays paused until resume.
    EXPECT_TRUE(timer.reset());
    EXPECT_TRUE(timer.isPaused());
    clock->advance(100);
    EXPECT_EQ(timer.getTime(), 0u);

    timer.resume();
    clock->advance(30);
    timer.setTime(10);  // running: counts on from the new value
    clock->advance(5);
    EXPECT_EQ(timer.getTime(), 15u);
}

TEST(Timer, TickWrapIsHarmless) {
    auto clock = std::make_shared<FakeClock>(0xFFFFFF00u);
    Timer timer(clock);
    clock->advance(0x200);  // the tick counter wraps past 2^32
    EXPECT_EQ(timer.getTime(), 0x200u);
    timer.pause();
    clock->advance(0x10);
    timer.resume();
    clock->advance(0x10);
    // The total is 0x200 before the pause plus 0x10 after resume; the 0x10 spent paused is left
    // out.
    EXPECT_EQ(timer.getTime(), 0x210u);
}

TEST(Timer, SystemClockMovesForward) {
    auto clock = QvTimer::systemClock();
    const uint32_t before = clock->now();
    clock->sleep(2);
    // The real clock gives no exact value, so only a lower bound equal to the 2 ms slept is
    // checked.
    EXPECT_GE(clock->now() - before, 2u);
    EXPECT_FALSE(QvTimer::createTimer()->isPaused());
}
