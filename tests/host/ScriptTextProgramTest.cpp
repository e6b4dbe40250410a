// Script texts end to end: UTF-8 and Shift_JIS scripts run, a script in neither encoding and
// one that does not compile end the run with the script-error exit code, and every error
// report reaches standard error in UTF-8 as well as error.txt in Shift_JIS.
#include "io/Unicode.h"
#include "support/ProgramRunner.h"

#include <gtest/gtest.h>

namespace {

constexpr int kErrorStatus = 99999 & 0xFF;

std::filesystem::path programs()
{
    return std::filesystem::path(QV_SOURCE_DIR) / "tests/programs/host";
}

TEST(ScriptText, ProgramsInEitherEncodingRun)
{
    struct Case {
        const char* program;
        const char* output;
    };
    const Case cases[] = {
        // A comment on the first line, a byte-order mark, include and exec: nothing is cut.
        {"utf8-text", "tail → done\nこんにちは ★\n長さ 3\n"},
        {"shift-jis-text", "ゲーム開始\n"},
    };
    for (const Case& c : cases) {
        QvTest::ProgramDir dir(programs() / c.program);
        const QvTest::ProgramResult result = QvTest::runProgram(dir.path());
        EXPECT_EQ(result.exitCode, 0) << c.program << ": " << result.errors;
        EXPECT_EQ(result.output, c.output) << c.program;
        // Standard error may carry the audio system's own complaints, but no report of ours.
        EXPECT_EQ(result.errors.find(" : error "), std::string::npos) << c.program;
        EXPECT_EQ(result.errors.find("AN ERROR"), std::string::npos) << c.program;
        EXPECT_FALSE(dir.exists("error.txt")) << c.program;
    }
}

TEST(ScriptText, StartScriptThatCannotBeReadOrCompiledIsAnError)
{
    struct Case {
        const char* program;
        const char* report; // the line, as error.txt and standard error both give it
    };
    const Case cases[] = {
        {"compile-error", "start.nut line = (2) column = (16) : error expression expected\n"},
        {"undecodable", "start.nut line = (3) column = (18) : error invalid character: the script is "
                        "neither UTF-8 nor Shift_JIS text\n"},
    };
    for (const Case& c : cases) {
        QvTest::ProgramDir dir(programs() / c.program);
        dir.write("error.txt", "an earlier run's report");
        const QvTest::ProgramResult result = QvTest::runProgram(dir.path());
        EXPECT_EQ(result.exitCode, kErrorStatus) << c.program;
        EXPECT_EQ(result.output, "") << c.program << ": nothing of the script ran";
        EXPECT_NE(result.errors.find(c.report), std::string::npos) << c.program << ": " << result.errors;
        std::string crlf = c.report;
        crlf.insert(crlf.size() - 1, "\r");
        EXPECT_EQ(dir.read("error.txt"), crlf) << c.program;
    }
}

TEST(ScriptText, IncludedTextThatCannotBeReadFailsLikeACompileError)
{
    QvTest::ProgramDir dir;
    dir.write("setup.nut", "");
    dir.write("bad.nut", "// \xE2\x98\x85\nx <- \"\xE9\";\n");
    dir.write("start.nut", "try { include(\"bad.nut\"); } catch (e) { print(e + \"\\n\"); }\nreturn 4;");
    const QvTest::ProgramResult result = QvTest::runProgram(dir.path());
    EXPECT_EQ(result.exitCode, 4);
    EXPECT_EQ(result.output, "'bad.nut' compile error\n");
    EXPECT_NE(result.errors.find("bad.nut line = (2) column = (7) : error invalid character"), std::string::npos)
        << result.errors;
}

TEST(ScriptText, RunErrorsReachStandardErrorInUtf8)
{
    QvTest::ProgramDir dir;
    dir.write("setup.nut", "");
    dir.write("start.nut", "halt();\nthrow \"壊れた ★\";\n");
    const QvTest::ProgramResult result = QvTest::runProgram(dir.path());
    EXPECT_EQ(result.exitCode, kErrorStatus);
    EXPECT_NE(result.errors.find("AN ERROR HAS OCCURED [壊れた ★]"), std::string::npos) << result.errors;
    EXPECT_NE(result.errors.find("CALLSTACK"), std::string::npos) << result.errors;
    EXPECT_EQ(result.errors.find('\r'), std::string::npos) << "standard error keeps plain line ends";
    const std::string report = dir.read("error.txt");
    // error.txt stays Shift_JIS.
    EXPECT_NE(report.find(QvIO::utf16ToCp932(u"壊れた ★")), std::string::npos) << report;
}

TEST(ScriptText, SetupScriptInNeitherEncodingSaysWhere)
{
    QvTest::ProgramDir dir;
    dir.write("setup.nut", "title = \"ok\";\nwidth = 320; // caf\xE9 \xE2\x98\x85\n");
    dir.write("start.nut", "return 0;");
    const QvTest::ProgramResult result = QvTest::runProgram(dir.path());
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.errors.find("quorvantis: setup.nut line 2: invalid character: the script is neither UTF-8 "
                                 "nor Shift_JIS text (column 20)\n"),
              std::string::npos)
        << result.errors;
}

} // namespace
