// --fast end to end: sleeps and frame waits return at once, while timers, Util.fwait and
// Util.Fps see the time that a paced run would have taken.
#include "support/ProgramRunner.h"

#include <gtest/gtest.h>

namespace {

TEST(FastRun, WaitsAreSkippedButTheirTimePasses)
{
    QvTest::ProgramDir dir(std::filesystem::path(QV_SOURCE_DIR) / "tests/programs/host/fast-hour");
    // Paced, this program takes an hour; the limit is far below that.
    const QvTest::ProgramResult result = QvTest::runProgram(dir.path(), {"--fast"}, std::chrono::seconds(120));
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 0) << dir.read("error.txt");
    EXPECT_EQ(result.output, "an hour and ten seconds\n");
}

} // namespace
