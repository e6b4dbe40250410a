// The Math, Collection and Log libraries in programs run by the quorvantis executable: each
// case is a folder under tests/programs/math with setup.nut and start.nut.
#include "support/ProgramRunner.h"

#include <gtest/gtest.h>

#include <ostream>
#include <regex>
#include <string>

namespace {

std::filesystem::path programFolder(const std::string& name)
{
    return std::filesystem::path(QV_SOURCE_DIR) / "tests" / "programs" / "math" / name;
}

// Local date and time as Log writes it.
const std::string kDate = R"(\d{4}/\d{2}/\d{2} \d{2}:\d{2}:\d{2})";

struct ProgramCase {
    const char* folder;
    const char* output; // expected standard output, exactly
};

void PrintTo(const ProgramCase& c, std::ostream* os)
{
    *os << c.folder;
}

class MathProgram : public ::testing::TestWithParam<ProgramCase> {};

TEST_P(MathProgram, PrintsItsResults)
{
    const ProgramCase& c = GetParam();
    QvTest::ProgramDir program(programFolder(c.folder));
    const QvTest::ProgramResult result = QvTest::runProgram(program.path());
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.output, c.output);
    EXPECT_FALSE(program.exists("error.txt")) << program.read("error.txt");
    EXPECT_FALSE(program.exists("log.txt"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MathProgram,
    ::testing::Values(
        ProgramCase{"reference",
                    "draws=3499211612,581869302,3890346734,3586334585,545404204\nnextInt=8\nsame=true\n"},
        ProgramCase{"examples",
                    "bezier=[1,1] [2,0]\n"
                    "add=null [2,3]\n"
                    "range=[3,2,1] [1,1.5,2] [1]\n"
                    "shuffle=true\n"
                    "angle=45 distance=5\n"
                    "remove=[1,3] same=true\n"
                    "copy=type miss match\n"},
        // DEBUG false: no console line and no log.txt, whatever the output mode.
        ProgramCase{"log_debug_false", "debug=false\n"}),
    [](const ::testing::TestParamInfo<ProgramCase>& info) { return std::string(info.param.folder); });

TEST(MathProgramLog, WritesShiftJisLinesWithTheCallersSourceAndLine)
{
    QvTest::ProgramDir program(programFolder("log_file"));
    const QvTest::ProgramResult result = QvTest::runProgram(program.path());
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_FALSE(program.exists("error.txt")) << program.read("error.txt");
    EXPECT_TRUE(std::regex_match(result.output, std::regex(R"(\[i\] <tag> )" + kDate + R"( start\.nut\(6\) console only\n)")))
        << result.output;
    // The message U+65E5 U+672C is 93 FA 96 7B in Shift_JIS; lines end in CR LF in the file.
    const std::string expected = R"(\[d\] <title> )" + kDate + " start\\.nut\\(4\\) \x93\xFA\x96\\{\r\n" +
                                 R"(\[-\] <tag> )" + kDate + R"( start\.nut\(8\) 42)" + "\r\n";
    const std::string log = program.read("log.txt");
    EXPECT_TRUE(std::regex_match(log, std::regex(expected))) << log;
}

} // namespace
