// The frame loop: hooks around exactly one resumption per turn, the end request after the
// script finished, and leaving the loop only through the pump.
#include "host/FrameLoop.h"

#include "HostTestDoubles.h"
#include "HostTestSupport.h"
#include "script/Vm.h"

#include <gtest/gtest.h>

using Quorvantis::ScriptThread;
using Strings = std::vector<std::string>;

namespace {

// Each test gets one main machine with mark() registered and two logging libraries loaded as A
// then B, so every frame's hooks show up in the log in that order.
class FrameLoopTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QvTest::eventLog().clear();
        vm = Quorvantis::Script::openMainMachine();
        QvTest::registerMark(vm);
        libraries = std::make_unique<Quorvantis::LibraryList>(vm);
        libraries->load(std::make_shared<QvTest::LoggingLibrary>("A"));
        libraries->load(std::make_shared<QvTest::LoggingLibrary>("B"));
        // The log is cleared again after loading, so that A.load and B.load do not come before the
        // frame entries the tests compare.
        QvTest::eventLog().clear();
    }
    void TearDown() override
    {
        // The libraries are released before the machine they were loaded into is closed.
        libraries.reset();
        Quorvantis::Script::closeMachine(vm);
    }

    // Writes the script as start.nut in the current program folder, loads it on a fresh thread and
    // drives the loop with a fake pump that allows `pumpTurns` turns; it returns the whole event
    // log.
    Strings run(const char* script, int pumpTurns = 1000, Quorvantis::FrameTools* tools = nullptr)
    {
        dir.write("start.nut", script);
        ScriptThread thread(vm);
        EXPECT_TRUE(thread.load(u"start.nut"));
        QvTest::FakePump pump(pumpTurns);
        Quorvantis::runFrameLoop(thread, *libraries, pump, tools);
        // FakePump takes the first posted code only when a later pump call sees it, so this is the
        // code the loop actually ended with.
        exitCode = pump.exitCode();
        return QvTest::eventLog();
    }

    QvTest::CurrentProgramDir dir;
    HSQUIRRELVM vm = nullptr;
    std::unique_ptr<Quorvantis::LibraryList> libraries;
    int32_t exitCode = -1;
};

TEST_F(FrameLoopTest, ReturnRunsHooksOnce)
{
    // A script that returns at once still gets a full frame: begin hooks, the script, end hooks,
    // then the quit request and the pump that reads it.
    EXPECT_EQ(run("mark(\"run\"); return 3;"),
              (Strings{"A.begin", "B.begin", "run", "A.end", "B.end", "quit 3", "pump"}));
    EXPECT_EQ(exitCode, 3);
}

TEST_F(FrameLoopTest, OneResumptionPerTurn)
{
    // Each suspend ends one turn, with or without an argument; the third turn only runs `return
    // 0`, so it has no mark before its quit.
    EXPECT_EQ(run("mark(\"1\"); suspend(); mark(\"2\"); suspend(5); return 0;"),
              (Strings{"A.begin", "B.begin", "1", "A.end", "B.end", "pump",
                       "A.begin", "B.begin", "2", "A.end", "B.end", "pump",
                       "A.begin", "B.begin", "A.end", "B.end", "quit 0", "pump"}));
}

TEST_F(FrameLoopTest, ExitEndsAfterThatFramesEndHooks)
{
    // The exit flags set in the second frame take effect at its suspend, after that frame's end
    // hooks; "after" is never logged because the thread is not resumed again.
    EXPECT_EQ(run("suspend(); __exit_flag__ <- true; __exit_code__ <- 7; suspend(); mark(\"after\");"),
              (Strings{"A.begin", "B.begin", "A.end", "B.end", "pump",
                       "A.begin", "B.begin", "A.end", "B.end", "quit 7", "pump"}));
    EXPECT_EQ(exitCode, 7);
}

TEST_F(FrameLoopTest, ErrorEndsWith99999)
{
    run("suspend(); throw \"boom\";");
    // A thrown error ends the run with ScriptThread::ErrorExitCode and writes an error report.
    EXPECT_EQ(exitCode, ScriptThread::ErrorExitCode);
    EXPECT_FALSE(dir.read("error.txt").empty());
}

TEST_F(FrameLoopTest, ClosedWindowLeavesWithoutAnotherResumption)
{
    // The pump reports the end on its second call, as after a confirmed close.
    Strings log = run("while (true) { mark(\"frame\"); suspend(); }", 2);
    // With two turns, the first pump answers true (turns 2 to 1) and the second false (1 to 0), so
    // two frames run and no quit is posted; the exit code stays the pump's default 0.
    EXPECT_EQ(std::count(log.begin(), log.end(), "frame"), 2);
    EXPECT_EQ(log.back(), "pump");
    EXPECT_EQ(exitCode, 0);
}

// Screenshots are taken after the frame's end hooks; the last frame ends the run with 0 unless
// the script ended in that frame itself.
struct ToolCase {
    const char* name;
    const char* script;
    // The frame after whose end hooks the run is ended; 0 sets no limit.
    uint64_t lastFrame;
    Strings log;
    int32_t exitCode;
};

// Screenshots a.png and b.png are due after frames 1 and 2; in NoLimit the script returns in frame
// 1, so only a.png is saved before its quit.
const ToolCase toolCases[] = {
    {"LastFrameEndsTheRun", "for (;;) suspend();", 2,
     {"A.begin", "B.begin", "A.end", "B.end", "save a.png", "pump",
      "A.begin", "B.begin", "A.end", "B.end", "save b.png", "quit 0", "pump"}, 0},
    {"ScriptEndingInTheLastFrameKeepsItsCode", "suspend(); return 5;", 2,
     {"A.begin", "B.begin", "A.end", "B.end", "save a.png", "pump",
      "A.begin", "B.begin", "A.end", "B.end", "save b.png", "quit 5", "pump"}, 5},
    {"NoLimit", "return 6;", 0, {"A.begin", "B.begin", "A.end", "B.end", "save a.png", "quit 6", "pump"}, 6},
};

// Uses the same fixture, so each tool case runs with libraries A and B.
class FrameLoopTools : public FrameLoopTest, public ::testing::WithParamInterface<ToolCase> {};

TEST_P(FrameLoopTools, SeeEveryFrameEnd)
{
    Quorvantis::ScreenServices screen;
    // The save service only logs the file name and reports success, so no image is written.
    screen.save = [](const std::filesystem::path& file) {
        QvTest::eventLog().push_back("save " + file.string());
        return true;
    };
    Quorvantis::FrameTools tools({{1, "a.png"}, {2, "b.png"}}, GetParam().lastFrame, screen);
    EXPECT_EQ(run(GetParam().script, 1000, &tools), GetParam().log);
    EXPECT_EQ(exitCode, GetParam().exitCode);
}

INSTANTIATE_TEST_SUITE_P(FrameLoop, FrameLoopTools, ::testing::ValuesIn(toolCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
