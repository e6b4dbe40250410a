// The System library and the root table's script seen from programs run by the quorvantis
// executable: each case is a folder under tests/programs/system with setup.nut and start.nut.
#include "support/ProgramRunner.h"

#include "io/Unicode.h"

#include <gtest/gtest.h>

#include <ostream>
#include <regex>
#include <string>

namespace {

// Case folders are read from the source tree.
std::filesystem::path programFolder(const std::string& name)
{
    return std::filesystem::path(QV_SOURCE_DIR) / "tests" / "programs" / "system" / name;
}

struct ProgramCase {
    const char* folder;
    int exitCode;      // as the process reports it: the low 8 bits
    const char* output; // expected standard output, exactly
};

// Tells gtest to show a case by its folder name in its messages.
void PrintTo(const ProgramCase& c, std::ostream* os)
{
    *os << c.folder;
}

// 99999, the code of a run that ended with an error, as an exit status.
constexpr int kErrorExit = 99999 & 0xFF;

class SystemProgram : public ::testing::TestWithParam<ProgramCase> {};

TEST_P(SystemProgram, RunsAsExpected)
{
    const ProgramCase& c = GetParam();
    // ProgramDir wraps the case folder; runProgram runs the executable on its path and collects
    // the exit code and standard output.
    QvTest::ProgramDir program(programFolder(c.folder));
    const QvTest::ProgramResult result = QvTest::runProgram(program.path());
    // If the run timed out, the remaining checks would be meaningless, so the test stops here.
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, c.exitCode);
    EXPECT_EQ(result.output, c.output);
    // Any error report makes the case fail, and its text is shown in the message.
    EXPECT_FALSE(program.exists("error.txt")) << program.read("error.txt");
}

// Each case is named after its folder.
INSTANTIATE_TEST_SUITE_P(
    Cases, SystemProgram,
    ::testing::Values(
        ProgramCase{"include_once", 0, "count=1 second=true\ncount=2\n"},
        ProgramCase{"include_relative", 0, "relative=lib\n"},
        ProgramCase{"include_not_relative", 0, "relative=top\n"},
        ProgramCase{"exec_three", 0, "exec=1,2,3\n"},
        ProgramCase{"setup_scripts", 0, "hi from lib\n"},
        ProgramCase{"exit_handlers", 3, "handler ran\n"},
        ProgramCase{"printf_args", 0, "1-2\ncaught=printfのパラメータ引数が多すぎます。(最大10個まで)\n"},
        ProgramCase{"acall_class", 0, "acall=true,1,2\n"},
        ProgramCase{"quit_headless", 0, "after quit\n"}),
    [](const ::testing::TestParamInfo<ProgramCase>& info) { return std::string(info.param.folder); });

TEST(SystemProgramOutput, PrintWritesALongStringInThreePieces)
{
    QvTest::ProgramDir program(programFolder("print_pieces"));
    const QvTest::ProgramResult result = QvTest::runProgram(program.path());
    ASSERT_EQ(result.exitCode, 0);
    std::string digits;
    // The digits 0 to 9 repeated make 1000 characters, which print writes as pieces of 400, 400
    // and 200.
    for (int i = 0; i < 1000; ++i)
        digits += static_cast<char>('0' + i % 10);
    EXPECT_EQ(result.output, digits + "\npieces=3:400,400,200\n");
}

TEST(SystemProgramOutput, PrintRShowsAnArrayInDepth)
{
    QvTest::ProgramDir program(programFolder("print_r"));
    const QvTest::ProgramResult result = QvTest::runProgram(program.path());
    ASSERT_EQ(result.exitCode, 0);
    // Addresses vary between runs, so " : 0x...)" is cut down to ")" before comparing.
    const std::string output = std::regex_replace(result.output, std::regex(" : 0x[0-9a-fA-Fx]+\\)"), ")");
    EXPECT_EQ(output, "(array)\n{\n    [0] => 1\n    [1] => \"a\\tb\"\n}\n");
}

TEST(SystemProgramOutput, StopRunsUntilTheWindowIsClosed)
{
    QvTest::ProgramDir program(programFolder("stop_until_closed"));
    std::unique_ptr<QvTest::ProgramProcess> process = QvTest::startProgram(program.path());
    // The test waits for the program's ready file, so the signal arrives while the program is
    // running.
    ASSERT_TRUE(QvTest::waitForFile(program.path() / "ready.txt"));
    // SIGTERM reaches the window as a close request, confirmed when no dialog can be shown.
    ASSERT_TRUE(process->signal(SIGTERM));
    // The program must exit on its own after the close request, with code 0 and only "closed"
    // printed.
    const QvTest::ProgramResult result = process->wait();
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.output, "closed\n");
}

TEST(SystemProgramErrors, EvalOfABrokenTextNamesUnknown)
{
    QvTest::ProgramDir program(programFolder("eval"));
    const QvTest::ProgramResult result = QvTest::runProgram(program.path());
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.output, "eval=3\ncaught='unknown' compile error\n");
    // The compiler's own report names the source too.
    EXPECT_NE(program.read("error.txt").find("unknown"), std::string::npos);
}

TEST(SystemProgramErrors, ExitWithANonIntegerEndsTheRunWithAnError)
{
    QvTest::ProgramDir program(programFolder("exit_non_integer"));
    const QvTest::ProgramResult result = QvTest::runProgram(program.path());
    // 99999 is 0x1869F; its low byte, 0x9F or 159, is the status seen.
    EXPECT_EQ(result.exitCode, kErrorExit);
    EXPECT_EQ(result.output, "");
    const std::string report = program.read("error.txt");
    // The report is written in code page 932, so the message is encoded the same way before the
    // search.
    EXPECT_NE(report.find(QvIO::utf16ToCp932(u"exit():終了コードに指定できるのは整数値のみです")), std::string::npos)
        << report;
}

} // namespace
