// The Log library with a recording stand-in for the IO library's text files and for print:
// nothing at all while DEBUG is false, and otherwise lines that name the level, tag, date,
// the calling script's source and line, and the message, to the file and/or the console.
#include "script/LibLog.h"

#include "MathScriptFixture.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

using namespace Quorvantis;

namespace {

// Local date and time as a log line shows them: a four-digit year, a month from 01 to 12, and
// two-digit day, hour, minute and second.
constexpr char kDate[] = R"(\d{4}/(0[1-9]|1[0-2])/\d{2} \d{2}:\d{2}:\d{2})";

class LibLog : public QvTest::LibraryMachineTest {
protected:
    void SetUp() override
    {
        LibraryMachineTest::SetUp();
        // IO and print are defined after loading as script recorders, so Log's file and console
        // output lands in IO.calls and printed.
        load({createLogLibrary()});
        // Line numbers need the machine's debug information, as with DEBUG in a program.
        Script::enableDebugInfo(m_vm, true);
        // Each recorder stores one text per call, as "append path text" or "write path [text]",
        // and the file functions report success. DEBUG starts true, so logging is on.
        ASSERT_TRUE(Script::runText(m_vm, uR"(
            IO <- { calls = [] };
            function IO::appendTextFile(path, text) { ::IO.calls.append("append " + path + " " + text); return true; }
            function IO::writeTextFile(path, text) { ::IO.calls.append("write " + path + " [" + text + "]"); return true; }
            printed <- [];
            function print(text) { ::printed.append(text); }
            DEBUG <- true;
        )"));
    }

    // Runs a text compiled under a source name, as a program's script would be.
    void runAs(const std::u16string& source, const std::u16string& text)
    {
        // The stack top is saved, so the compiled closure and the call leave the stack as they
        // found it.
        const SQInteger top = sq_gettop(m_vm);
        ASSERT_TRUE(Script::compileText(m_vm, text, source));
        sq_pushroottable(m_vm);
        // The call has one argument, the root table as this; no return value is kept and errors
        // are raised.
        ASSERT_TRUE(SQ_SUCCEEDED(sq_call(m_vm, 1, SQFalse, SQTrue)));
        sq_settop(m_vm, top);
    }

    std::string calls() { return value("IO.calls"); }
    std::string printed() { return value("printed"); }
};

TEST_F(LibLog, WritesNothingWhileDebugIsFalse)
{
    // Every entry point, including write__ and clear, stays silent even with both outputs on.
    runAs(u"start.nut", uR"(
        DEBUG = false;
        Log.setOutputMode(Log.Mode.FILE | Log.Mode.CONSOLE);
        Log.d("t", "m"); Log.i("t", "m"); Log.w("t", "m"); Log.e("t", "m");
        Log.write(1, "t", "m"); Log.write__(1, "t", "s", 1, "m"); Log.clear();
    )");
    EXPECT_EQ(calls(), "[]");
    EXPECT_EQ(printed(), "[]");
}

TEST_F(LibLog, WritesNothingWithoutDebug)
{
    // A missing DEBUG slot counts as off, for clear as well.
    runAs(u"start.nut", u"delete getroottable().DEBUG; Log.e(\"t\", \"m\"); Log.clear();");
    EXPECT_EQ(calls(), "[]");
}

TEST_F(LibLog, LineNamesLevelTagDateSourceLineAndMessage)
{
    runAs(u"start.nut", u"\n\nLog.d(\"title\", \"hello\");\n");
    const std::string expected = std::string(R"(\[append log\.txt \[d\] <title> )") + kDate +
                                 R"( start\.nut\(3\) hello\n\])";
    EXPECT_TRUE(std::regex_match(calls(), std::regex(expected))) << calls();
}

TEST_F(LibLog, SourceAndLineAreThoseOfTheCallingFunction)
{
    runAs(u"lib.nut", u"function helper() {\n  Log.write(Log.Level.ERROR, \"t\", \"m\");\n}\n");
    runAs(u"main.nut", u"helper();\nLog.w(\"t\", \"m\");\n");
    const std::string line = std::string(" ") + kDate;
    EXPECT_TRUE(std::regex_match(calls(), std::regex(R"(\[append log\.txt \[e\] <t>)" + line +
                                                     R"( lib\.nut\(2\) m\n,append log\.txt \[w\] <t>)" +
                                                     line + R"( main\.nut\(2\) m\n\])")))
        << calls();
}

struct LevelCase {
    const char* call;
    char letter;
};

class LibLogLevel : public LibLog, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(LibLogLevel, HasItsLetter)
{
    runAs(u"start.nut", QvIO::utf8ToUtf16(GetParam().call));
    // Only the prefix up to the tag is compared, so the date and location after it do not matter.
    const std::string prefix = std::string("[append log.txt [") + GetParam().letter + "] <t> ";
    EXPECT_EQ(calls().substr(0, prefix.size()), prefix) << calls();
}

// write(2) gives w, matching Level.WARNING = 2. A level outside 0 to 3, such as 7 or -1, gives the
// letter -.
INSTANTIATE_TEST_SUITE_P(Cases, LibLogLevel,
                         ::testing::Values(LevelCase{"Log.d(\"t\", 1)", 'd'}, LevelCase{"Log.i(\"t\", 1)", 'i'},
                                           LevelCase{"Log.w(\"t\", 1)", 'w'}, LevelCase{"Log.e(\"t\", 1)", 'e'},
                                           LevelCase{"Log.write(2, \"t\", 1)", 'w'},
                                           LevelCase{"Log.write(7, \"t\", 1)", '-'},
                                           LevelCase{"Log.write(-1, \"t\", 1)", '-'}));

TEST_F(LibLog, ModesChooseFileAndConsole)
{
    // CONSOLE sends a line to print alone, 0 sends it nowhere, and FILE | CONSOLE sends it to
    // both, so a and c reach print but only c reaches the file.
    runAs(u"start.nut", uR"(
        Log.setOutputMode(Log.Mode.CONSOLE); Log.i("a", "console");
        Log.setOutputMode(0); Log.i("b", "nowhere");
        Log.setOutputMode(Log.Mode.FILE | Log.Mode.CONSOLE); Log.i("c", "both");
    )");
    EXPECT_TRUE(std::regex_match(printed(), std::regex(R"(\[\[i\] <a> .* console\n,\[i\] <c> .* both\n\])")))
        << printed();
    EXPECT_TRUE(std::regex_match(calls(), std::regex(R"(\[append log\.txt \[i\] <c> .* both\n\])"))) << calls();
}

TEST_F(LibLog, SettingsAndClear)
{
    EXPECT_EQ(value("Log.getOutputPath()"), "log.txt");
    // The defaults are the path log.txt and mode 1, which is FILE alone.
    EXPECT_EQ(value("Log.getOutputMode()"), "1");
    EXPECT_EQ(value("[Log.Level.DEBUG, Log.Level.INFO, Log.Level.WARNING, Log.Level.ERROR]"), "[0,1,2,3]");
    EXPECT_EQ(value("[Log.Mode.FILE, Log.Mode.CONSOLE]"), "[1,2]");
    // clear after the path change empties the new path by writing empty text. write__ takes its
    // source and line as arguments instead of from the caller.
    runAs(u"start.nut", uR"(
        Log.setOutputPath("logs/run.txt");
        Log.clear();
        Log.write__(3, "tag", "src.nut", 42, "direct");
    )");
    EXPECT_EQ(value("Log.getOutputPath()"), "logs/run.txt");
    // An extra argument to the getter leaves the mode at FILE.
    EXPECT_EQ(value("Log.getOutputMode(99)"), "1");
    EXPECT_TRUE(std::regex_match(calls(), std::regex(R"(\[write logs/run\.txt \[\],append logs/run\.txt \[e\] <tag> .* src\.nut\(42\) direct\n\])")))
        << calls();
}

TEST_F(LibLog, CurrentDateIsLocalTimeWithTwoDigitFields)
{
    // The date helper matches the same pattern that appears inside log lines.
    EXPECT_TRUE(std::regex_match(value("Log.getCurrentDate()"), std::regex(kDate)));
}

} // namespace
