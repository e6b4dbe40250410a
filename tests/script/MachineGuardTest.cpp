// The machine's limits: runaway recursion ends in an error the script can catch, far beyond
// the depth of real programs (20,000 script frames), and a machine that runs out of memory
// ends the process with a report instead of crashing.
#include "ScriptTestSupport.h"

#include "script/MachineGuard.h"

#include <gtest/gtest.h>

namespace {

using QvTest::MachineTest;

using MachineGuard = MachineTest;

TEST_F(MachineGuard, RunawayRecursionIsACatchableError)
{
    EXPECT_EQ(thrownBy(u"local f = null; f = function(n) { return 1 + f(n + 1); }; f(0)"), u"stack overflow");
    // The limit counts frames, not slots: just under 20,000 calls deep.
    EXPECT_EQ(eval(u"::reached <- 0; local f = null; f = function(n) { ::reached = n; return 1 + f(n + 1); };"
                   u"try { f(0); } catch (e) {} return ::reached > 19900 && ::reached < 20000;"),
              u"true");
    // Deep but finite recursion runs, and the machine goes on after an overflow.
    EXPECT_EQ(eval(u"local f = null; f = function(n) { return n == 0 ? 0 : 1 + f(n - 1); }; return f(19000);"),
              u"19000");
    // Recursion through native code (sort's comparator calls back into the script) ends too.
    EXPECT_EQ(thrownBy(u"local f = null; f = function(a, b) { [2, 1].sort(f); return 0; }; [2, 1].sort(f)"),
              u"stack overflow");
    // Through a method and through a coroutine's own stack alike.
    EXPECT_EQ(thrownBy(u"class R { function go() { return go() + 1; } } R().go()"), u"stack overflow");
    EXPECT_EQ(thrownBy(u"local f = null; f = function() { return 1 + f(); }; ::newthread(f).call()"),
              u"stack overflow");
}

// The report names the error and the innermost and outermost calls, not every one of them.
TEST_F(MachineGuard, UncaughtOverflowIsReportedBriefly)
{
    EXPECT_FALSE(Quorvantis::Script::runText(m_vm, u"function down() { return down() + 1; } down();"));
    const std::string report = QvTest::readBytes(m_dir / "error.txt");
    EXPECT_EQ(report.rfind("\r\nAN ERROR HAS OCCURED [stack overflow]\r\n\r\nCALLSTACK\r\n", 0), 0u) << report.substr(0, 300);
    EXPECT_NE(report.find(" more calls)\r\n*FUNCTION [down()]"), std::string::npos);
    EXPECT_NE(report.find("*FUNCTION [main()]  line [1]\r\n\r\nLOCALS\r\n"), std::string::npos) << report.substr(report.size() - 600);
    EXPECT_LT(report.size(), 20000u);
}

TEST_F(MachineGuard, MemoryOfTheMachinesIsCounted)
{
    const size_t before = Quorvantis::Script::memoryInUse();
    ASSERT_TRUE(Quorvantis::Script::runText(m_vm, u"::big <- array(100000, 0);"));
    EXPECT_GE(Quorvantis::Script::memoryInUse(), before + 100000 * 16);
    ASSERT_TRUE(Quorvantis::Script::runText(m_vm, u"::big = null;"));
    EXPECT_LT(Quorvantis::Script::memoryInUse(), before + 100000);
}

// Past the limit there is no way to go on inside the machine: the process ends at once with
// the code of a run ended by an error, and says why in the report and on standard error.
TEST_F(MachineGuard, ExhaustedMemoryEndsTheProcessWithAReport)
{
    for (const char16_t* script : {u"local s = \"0123456789abcdef\"; while (true) s += s;",
                                   u"local a = []; while (true) a.append([1, 2, 3, 4]);"}) {
        EXPECT_EXIT(
            {
                Quorvantis::Script::setMemoryLimit(Quorvantis::Script::memoryInUse() + (32u << 20));
                Quorvantis::Script::runText(m_vm, script);
            },
            ::testing::ExitedWithCode(99999 & 0xFF), "FATAL ERROR \\[out of memory\\]");
        EXPECT_NE(QvTest::readBytes(m_dir / "error.txt").find("\r\nFATAL ERROR [out of memory]\r\n"), std::string::npos);
    }
}

} // namespace
