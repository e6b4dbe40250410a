// The script run: libraries in registration order (a failed one dropped), the start-up chunk,
// start.nut through the loop, the exit hook, unloading before the machine closes, and what
// each failure skips.
#include "host/ScriptRun.h"

#include "HostTestDoubles.h"
#include "HostTestSupport.h"
#include "host/HostState.h"
#include "script/Vm.h"

#include <gtest/gtest.h>

using namespace Quorvantis;
using Strings = std::vector<std::string>;

namespace {

// Registers mark() and an include() that only logs, so the start-up chunk can be watched.
class ToolLibrary : public Library {
public:
    // Registers mark() and defines include() as a script function that only logs the name it is
    // given.
    bool onLoad(HSQUIRRELVM vm) override
    {
        QvTest::registerMark(vm);
        return Script::runText(vm, u"function include(name) { mark(\"include \" + name); }");
    }
};

// Wraps an existing library in a factory that ignores the environment, so that every run gets that
// same instance.
LibraryFactory make(std::shared_ptr<Library> library)
{
    return [library](const LibraryEnvironment&) { return library; };
}

class ScriptRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QvTest::eventLog().clear();
        // Three entries, so the script sees cmdline.len() as 3 and cmdline[2] as "y z".
        settings.cmdline = {u"quorvantis", u"x", u"y z"};
        // Five factories: ToolLibrary, A, Failing whose onLoad returns false, one that returns no
        // library, and B; only A and B appear in the frame and unload entries.
        settings.libraries = {make(std::make_shared<ToolLibrary>()),
                              make(std::make_shared<QvTest::LoggingLibrary>("A")),
                              make(std::make_shared<QvTest::LoggingLibrary>("Failing", false)),
                              [](const LibraryEnvironment&) { return std::shared_ptr<Library>(); },
                              make(std::make_shared<QvTest::LoggingLibrary>("B"))};
    }

    Strings run()
    {
        QvTest::FakePump pump;
        // The exit code is what performScriptRun returns, not what the pump stores.
        exitCode = performScriptRun(settings, pump);
        return QvTest::eventLog();
    }

    QvTest::CurrentProgramDir dir;
    ScriptRunSettings settings;
    int32_t exitCode = -1;
};

TEST_F(ScriptRunTest, RunsEveryStepInOrder)
{
    settings.config.scripts = {u"a.nut", u"lib/b.nut"};
    dir.write("start.nut", "function _on_exit_() { mark(\"exit hook\"); } mark(\"run\"); return 3;");
    // Order: library loads, the start-up chunk including the listed scripts in turn, one pump
    // before the first frame, the frame with quit 3 and its pump, the exit hook, then unloads of A
    // and B.
    EXPECT_EQ(run(), (Strings{"A.load", "Failing.load", "B.load",
                              "include a.nut", "include lib/b.nut",
                              "pump",
                              "A.begin", "B.begin", "run", "A.end", "B.end", "quit 3", "pump",
                              "exit hook",
                              "A.unload", "B.unload"}));
    EXPECT_EQ(exitCode, 3);
    // After the run no machine is current any more.
    EXPECT_EQ(getCurrentVM(), nullptr);
}

TEST_F(ScriptRunTest, BootstrapValuesReachTheScript)
{
    settings.config.debug = true;
    // DEBUG follows config.debug; the joined line must appear somewhere in the log.
    dir.write("start.nut", "mark(cmdline.len() + \" \" + cmdline[2] + \" \" + DEBUG + \" \" + QUORVANTIS_VERSION);");
    run();
    EXPECT_NE(std::find(QvTest::eventLog().begin(), QvTest::eventLog().end(), "3 y z true 10107"),
              QvTest::eventLog().end());
}

TEST_F(ScriptRunTest, NoCommandLineMeansNoCmdlineSlot)
{
    // Resetting the optional leaves no command line, so the script must see no cmdline slot at
    // all.
    settings.cmdline.reset();
    dir.write("start.nut", "mark(\"has cmdline \" + (\"cmdline\" in getroottable())); return 2;");
    Strings log = run();
    EXPECT_EQ(exitCode, 2);
    EXPECT_EQ(std::count(log.begin(), log.end(), "has cmdline false"), 1);
}

TEST_F(ScriptRunTest, MissingStartScriptEndsWithoutFrame)
{
    // Without start.nut there is no pump, frame or quit, the code is 0 and no error report is
    // written.
    EXPECT_EQ(run(), (Strings{"A.load", "Failing.load", "B.load", "A.unload", "B.unload"}));
    EXPECT_EQ(exitCode, 0);
    EXPECT_FALSE(dir.exists("error.txt"));
}

// Both end like a script error, not like a missing start script.
TEST_F(ScriptRunTest, StartScriptCompileErrorIsReportedAndEndsWithoutFrame)
{
    // The exit hook sits in the file that fails to compile, so it is never defined and never runs.
    dir.write("start.nut", "function _on_exit_() { mark(\"exit hook\"); } return (;");
    EXPECT_EQ(run(), (Strings{"A.load", "Failing.load", "B.load", "quit 99999", "pump", "A.unload", "B.unload"}));
    EXPECT_EQ(exitCode, 99999);
    EXPECT_NE(dir.read("error.txt").find("start.nut"), std::string::npos);
}

TEST_F(ScriptRunTest, FailingStartupChunkSkipsTheStartScript)
{
    // A listed plug-in makes the start-up chunk call import(), which no library here defines, so
    // the chunk fails before start.nut runs.
    settings.config.plugins = {u"missing.so"}; // no import() exists here
    dir.write("start.nut", "mark(\"run\");");
    EXPECT_EQ(run(), (Strings{"A.load", "Failing.load", "B.load", "quit 99999", "pump", "A.unload", "B.unload"}));
    EXPECT_EQ(exitCode, 99999);
    EXPECT_NE(dir.read("error.txt").find("import"), std::string::npos);
}

TEST_F(ScriptRunTest, ExitHookRunsAfterExitWhileTheMachineIsSuspended)
{
    dir.write("start.nut", "function _on_exit_() { mark(\"exit hook\"); }"
                           "__exit_flag__ <- true; __exit_code__ <- 8; suspend(); mark(\"after exit\");");
    Strings log = run();
    EXPECT_EQ(exitCode, 8);
    EXPECT_EQ(std::count(log.begin(), log.end(), "exit hook"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "after exit"), 0);
}

TEST_F(ScriptRunTest, ExitHookErrorChangesNothing)
{
    // An error in the exit hook is reported in error.txt, but the code stays 4 and the unloads
    // still come last.
    dir.write("start.nut", "function _on_exit_() { throw \"late\"; } return 4;");
    run();
    EXPECT_EQ(exitCode, 4);
    EXPECT_NE(dir.read("error.txt").find("late"), std::string::npos);
    EXPECT_EQ(QvTest::eventLog().back(), "B.unload");
}

// Listed names reach include as values: a backslash stays a separator, and quotes or code in
// a name are part of the name.
TEST_F(ScriptRunTest, ListedScriptsAreHandedOverAsNames)
{
    // A backslash path, a name that tries to close the call and add code, escape-like text, and
    // verbatim-string-like quotes.
    settings.config.scripts = {u"lib\\actors.nut", u"x\"); mark(\"injected", u"\\u0041\\", u"@\"q\"\"\""};
    dir.write("start.nut", "return 1;");
    Strings log = run();
    ASSERT_GE(log.size(), 7u);
    // Entries 3 to 6 are the includes, right after the three library loads.
    EXPECT_EQ(Strings(log.begin() + 3, log.begin() + 7),
              (Strings{"include lib\\actors.nut", "include x\"); mark(\"injected", "include \\u0041\\",
                       "include @\"q\"\"\""}));
    // A lone "injected" entry would mean that the name had been run as code.
    EXPECT_EQ(std::count(log.begin(), log.end(), "injected"), 0);
    EXPECT_EQ(exitCode, 1);
}

} // namespace
