// ScriptThread: loading, the state after each resumption, and the exit code of every way a
// start script can end.
#include "host/ScriptThread.h"

#include "HostTestSupport.h"
#include "script/Vm.h"

#include <gtest/gtest.h>

using Quorvantis::ScriptThread;
using State = ScriptThread::State;

namespace {

// Each test gets a main machine opened in SetUp and closed in TearDown, so a ScriptThread built on
// vm must not outlive the test body; dir is the folder where start.nut is written and from which
// load() reads it.
class ScriptThreadTest : public ::testing::Test {
protected:
    void SetUp() override { vm = Quorvantis::Script::openMainMachine(); }
    void TearDown() override { Quorvantis::Script::closeMachine(vm); }

    QvTest::CurrentProgramDir dir;
    HSQUIRRELVM vm = nullptr;
};

// For one way a start script ends, resumptions counts every resume() up to and including the one
// that leaves the thread Finished. For example, "suspend(); suspend(5); return 4;" needs 3: two
// that stop at a suspend and a last one that returns 4.
struct EndCase {
    const char* name;
    const char* script;
    int resumptions; // until Finished
    int32_t exitCode;
};

// Makes gtest show the case name in failure messages instead of the struct's bytes.
void PrintTo(const EndCase& c, std::ostream* os)
{
    *os << c.name;
}

// The exit flag is what exit() sets before it halts.
const EndCase endCases[] = {
    {"ReturnInteger", "return 3;", 1, 3},
    {"ReturnNothing", "local a = 1;", 1, 0},
    {"ReturnString", "return \"7\";", 1, 0},
    {"ReturnFloat", "return 2.5;", 1, 0},
    {"ReturnNegative", "return -2;", 1, -2},
    {"HaltsThenReturns", "suspend(); suspend(5); return 4;", 3, 4},
    {"ExitFlag", "__exit_flag__ <- false; __exit_code__ <- 0; suspend();"
                 "__exit_flag__ = true; __exit_code__ = 7; suspend(); return 1;", 2, 7},
    {"ExitFlagWithoutCodeSlot", "__exit_flag__ <- true; suspend();", 1, 0},
    {"ExitFlagNotBool", "__exit_flag__ <- 1; suspend(); return 6;", 2, 6},
    {"ErrorOnFirstRun", "throw \"boom\";", 1, 99999},
    {"ErrorAfterHalt", "suspend(); local t = {}; return t.missing;", 2, 99999},
};

class ScriptThreadEnd : public ScriptThreadTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(ScriptThreadEnd, FinishesWithExitCode)
{
    dir.write("start.nut", GetParam().script);
    ScriptThread thread(vm);
    ASSERT_TRUE(thread.load(u"start.nut"));
    EXPECT_EQ(thread.state(), State::Ready);
    // Every resumption except the last must return true and leave the thread Suspended; the last
    // one is checked on its own below.
    for (int i = 1; i < GetParam().resumptions; ++i) {
        EXPECT_TRUE(thread.resume());
        ASSERT_EQ(thread.state(), State::Suspended) << "after resumption " << i;
    }
    // The cases write 99999 directly, so this holds only while ErrorExitCode is that value. For
    // exactly those cases, the final resume() returns false and error.txt must exist.
    bool failed = GetParam().exitCode == ScriptThread::ErrorExitCode;
    EXPECT_EQ(thread.resume(), !failed);
    EXPECT_EQ(thread.state(), State::Finished);
    EXPECT_EQ(thread.exitCode(), GetParam().exitCode);
    // Never resumed again.
    EXPECT_FALSE(thread.resume());
    EXPECT_EQ(thread.state(), State::Finished);
    EXPECT_EQ(dir.exists("error.txt"), failed);
}

// Names each instance after its case, for example ScriptThread/ScriptThreadEnd.ReturnInteger.
INSTANTIATE_TEST_SUITE_P(ScriptThread, ScriptThreadEnd, ::testing::ValuesIn(endCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScriptThreadTest, CodeAfterExitNeverRuns)
{
    dir.write("start.nut", "__exit_flag__ <- true; __exit_code__ <- 7; suspend(); after <- 1;");
    ScriptThread thread(vm);
    ASSERT_TRUE(thread.load(u"start.nut"));
    EXPECT_TRUE(thread.resume());
    EXPECT_EQ(thread.exitCode(), 7);
    EXPECT_FALSE(thread.resume());
    // runText throws inside the same vm if the slot "after" exists, so success shows the statement
    // after the exit suspend() never ran.
    ASSERT_TRUE(Quorvantis::Script::runText(vm, u"if (\"after\" in getroottable()) throw \"ran\";"));
}

// One thread is reused. A missing file fails quietly and leaves it Empty, while a compile error
// moves it straight to Finished with ErrorExitCode and writes a report.
TEST_F(ScriptThreadTest, MissingScriptLeavesItEmptyAndCompileErrorFinishesIt)
{
    ScriptThread thread(vm);
    EXPECT_FALSE(thread.load(u"start.nut"));
    EXPECT_EQ(thread.state(), State::Empty);
    EXPECT_FALSE(thread.resume());
    EXPECT_FALSE(dir.exists("error.txt")) << "a missing file is not reported";

    dir.write("start.nut", "return (;");
    EXPECT_FALSE(thread.load(u"start.nut"));
    EXPECT_EQ(thread.state(), State::Finished);
    EXPECT_EQ(thread.exitCode(), ScriptThread::ErrorExitCode);
    EXPECT_FALSE(thread.resume());
    EXPECT_NE(QvTest::readFileBytes(dir.path() / "error.txt").find("start.nut"), std::string::npos)
        << "the compile error names the script";
}

TEST_F(ScriptThreadTest, ReleaseKeepsExitCodeAndStackBalanced)
{
    dir.write("start.nut", "suspend(); suspend(); return 5;");
    // The stack height is taken before the thread exists, so the check below proves that loading
    // and running leave the vm stack as they found it.
    SQInteger top = sq_gettop(vm);
    ScriptThread thread(vm);
    ASSERT_TRUE(thread.load(u"start.nut"));
    while (thread.resume()) {
    }
    EXPECT_EQ(thread.exitCode(), 5);
    EXPECT_EQ(sq_gettop(vm), top);
    // release() empties the thread but keeps the last exit code.
    thread.release();
    EXPECT_EQ(thread.state(), State::Empty);
    EXPECT_EQ(thread.exitCode(), 5);
}

TEST_F(ScriptThreadTest, LoadAgainReplacesTheScript)
{
    dir.write("start.nut", "return 1;");
    dir.write("other.nut", "return 2;");
    ScriptThread thread(vm);
    ASSERT_TRUE(thread.load(u"start.nut"));
    // A second load replaces the first; exit code 2 shows that other.nut is the one that ran.
    ASSERT_TRUE(thread.load(u"other.nut"));
    EXPECT_TRUE(thread.resume());
    EXPECT_EQ(thread.exitCode(), 2);
}

} // namespace
