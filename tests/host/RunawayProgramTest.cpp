// Programs that run away, as a user meets them: endless recursion, values nested very deep,
// and a frame that never ends and must still be stoppable from the shell.
#include "support/ProgramRunner.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <string>

namespace {

using QvTest::ProgramDir;

std::filesystem::path programs()
{
    return std::filesystem::path(QV_SOURCE_DIR) / "tests/programs/host";
}

constexpr int kErrorExit = 99999 & 0xFF;

TEST(RunawayProgram, RecursionEndsInACatchableError)
{
    ProgramDir dir(programs() / "runaway-recursion");
    const QvTest::ProgramResult result = QvTest::runProgram(dir.path());
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, kErrorExit);
    EXPECT_EQ(result.output, "caught: stack overflow\nstill running\n");
    const std::string report = dir.read("error.txt");
    EXPECT_EQ(report.rfind("\r\nAN ERROR HAS OCCURED [stack overflow]\r\n", 0), 0u) << report.substr(0, 200);
    EXPECT_NE(report.find(" more calls)\r\n"), std::string::npos);
}

TEST(RunawayProgram, DeeplyNestedValuesAreFreed)
{
    ProgramDir dir(programs() / "deep-nesting");
    const QvTest::ProgramResult result = QvTest::runProgram(dir.path(), {}, std::chrono::seconds(120));
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.signal, 0);
    EXPECT_EQ(result.exitCode, 7);
    EXPECT_EQ(result.output, "array freed\ntable freed\n");
    EXPECT_FALSE(dir.exists("error.txt")) << dir.read("error.txt");
}

// The first signal asks the program to end between frames, which never comes; the second
// ends it at once, by the signal, as a shell expects (exit status 128 + the signal).
TEST(RunawayProgram, SecondSignalStopsAnEndlessFrame)
{
    for (int signal : {SIGINT, SIGTERM}) {
        ProgramDir dir(programs() / "endless-frame");
        auto process = QvTest::startProgram(dir.path());
        ASSERT_TRUE(QvTest::waitForFile(dir.path() / "ready.txt"));
        ASSERT_TRUE(process->signal(signal));
        // Two signals of one kind sent while the process waits for a core merge into one, so
        // leave it time to take the first, as a user's second Ctrl+C does.
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        ASSERT_TRUE(process->signal(signal));
        const QvTest::ProgramResult result = process->wait(std::chrono::seconds(20));
        EXPECT_FALSE(result.timedOut) << signal;
        EXPECT_EQ(result.signal, signal);
    }
}

} // namespace
