// The Input library as programs meet it, run by the quorvantis executable: input comes from a
// recording (--replay), so each case reads the same frames on every run, headless.
#include "support/ProgramRunner.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Resolves a test program folder under tests/programs/input, starting from QV_SOURCE_DIR.
std::filesystem::path programFolder(const std::string& name)
{
    return std::filesystem::path(QV_SOURCE_DIR) / "tests" / "programs" / "input" / name;
}

struct ProgramCase {
    const char* folder;
    bool replay;        // run with --replay play.txt
    int exitCode;
    const char* output; // expected standard output, exactly
};

// Makes gtest print a case as its folder name instead of a dump of its bytes.
void PrintTo(const ProgramCase& c, std::ostream* os) { *os << c.folder; }

class InputProgram : public ::testing::TestWithParam<ProgramCase> {};

TEST_P(InputProgram, RunsAsExpected)
{
    const ProgramCase& c = GetParam();
    // The program runs from program.path(). Any error.txt it leaves counts as a failure and is
    // printed.
    QvTest::ProgramDir program(programFolder(c.folder));
    std::vector<std::string> args;
    if (c.replay)
        args = {"--replay", (program.path() / "play.txt").string()};
    const QvTest::ProgramResult result = QvTest::runProgram(program.path(), args);
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, c.exitCode);
    EXPECT_EQ(result.output, c.output);
    EXPECT_FALSE(program.exists("error.txt")) << program.read("error.txt");
}

// Each case is named by its folder, so a failure names the program. Each expected output must
// match byte for byte.
INSTANTIATE_TEST_SUITE_P(
    Cases, InputProgram,
    ::testing::Values(
        ProgramCase{"controller", true, 0,
                    "1: true true false 1 10 0\n"
                    "2: false true false 2 12 -2\n"
                    "3: false false true 0 14 0\n"
                    "4: false false false 0 14 0\n"
                    "5: true true false 1 20 0\n"
                    "6: false false true 0 0 0\n"},
        ProgramCase{"keys", true, 0,
                    "keyboard [key.lshift,key.a]\n"
                    "mouse [mouse.left,mouse.wheel,mouse.wheelu]\n"
                    "joy2 [joy2.right,joy2.btn3]\n"
                    "joy0 []\n"
                    "joy4 true true true\n"
                    "cursor [-3,-4]\n"
                    "moved [5,-6]\n"
                    "visible true false\n"
                    "keyboard [] cursor [7,8]\n"},
        ProgramCase{"config", false, 0,
                    "bound [1,2,3]\n"
                    "same true [1,2,3] 3\n"
                    "stored true [1,2,3] axis key.b\n"
                    "unknown type false [0]\n"
                    "Controller.clear(7): the index '7' does not exist\n"
                    "Controller_.clear(7) gives null: true\n"
                    "cleared 3 [1,2] false\n"
                    "string false [1,2] false\n"
                    "odd names true [1,2,4]\n"
                    "null true [1,2] false\n"
                    "id 2^31: wrong type of parameter 1\n"
                    "id -2^31-1: wrong type of parameter 1\n"
                    "id 2^31-1: 0\n"
                    "Controller_(1): wrong number of parameters\n"
                    "cleared [] 0\n"}),
    [](const ::testing::TestParamInfo<ProgramCase>& info) { return std::string(info.param.folder); });

// The output expected from the replay program with its play.txt.
const char* const kPlay = "0:1,0 1:2,0 2:3,3 3:4,5 4:4,6 5:4,6 6:3,5 7:3,3 8:3,0 9:2,0 10:1,0 bye at 1,0\n";

TEST(InputReplay, RecordedPlayComesOutTheSameAndEndsWhereTheRecordingEnds)
{
    QvTest::ProgramDir program(programFolder("replay"));
    const std::string play = (program.path() / "play.txt").string();
    // The program runs twice to show that the same recording gives the same output each time.
    for (int run = 0; run < 2; ++run) {
        const QvTest::ProgramResult result = QvTest::runProgram(program.path(), {"--replay", play});
        ASSERT_FALSE(result.timedOut);
        EXPECT_EQ(result.exitCode, 0); // as when the window was closed after the last frame
        EXPECT_EQ(result.output, kPlay);
    }
}

// Replaying and recording at once gives a file that is byte-identical to the one replayed.
TEST(InputReplay, ReplayRecordedAgainIsTheSameRecording)
{
    QvTest::ProgramDir program(programFolder("replay"));
    const std::filesystem::path again = program.path() / "again.txt";
    const QvTest::ProgramResult result = QvTest::runProgram(
        program.path(), {"--replay", (program.path() / "play.txt").string(), "--record", again.string()});
    EXPECT_EQ(result.output, kPlay);
    EXPECT_EQ(program.read("again.txt"), program.read("play.txt"));
}

TEST(InputReplay, RecordingHasOneLineForEveryFrameAndReplaysToTheSameEnd)
{
    QvTest::ProgramDir program(programFolder("frames"));
    const std::string recording = (program.path() / "rec.txt").string();
    QvTest::ProgramResult result = QvTest::runProgram(program.path(), {"--record", recording});
    EXPECT_EQ(result.exitCode, 4);
    const std::string text = program.read("rec.txt");
    ASSERT_EQ(text.rfind("# quorvantis input 1\n", 0), 0u) << text;
    // Every frame the program runs adds one line, so the header and three frames make 4 newlines.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4); // the header and three frames

    // The argument "x" after the options reaches the program, and the replay ends with the same
    // exit code as the live run.
    result = QvTest::runProgram(program.path(), {"--replay", recording, "x"});
    EXPECT_EQ(result.exitCode, 4);
    EXPECT_EQ(result.output, "args 2 x\n");
}

TEST(InputReplay, OptionsEndWhereTheProgramsArgumentsBegin)
{
    QvTest::ProgramDir program(programFolder("frames"));
    // After the first argument that is not an option, --record goes to the program, so no rec.txt
    // is made. "--" ends the options explicitly, so --replay is passed through.
    QvTest::ProgramResult result = QvTest::runProgram(program.path(), {"x", "--record", "rec.txt"});
    EXPECT_EQ(result.exitCode, 4);
    EXPECT_EQ(result.output, "args 4 x\n");
    EXPECT_FALSE(program.exists("rec.txt"));
    result = QvTest::runProgram(program.path(), {"--", "--replay"});
    EXPECT_EQ(result.output, "args 2 --replay\n");
}

TEST(InputReplay, BrokenOrMissingRecordingStopsBeforeTheProgramRuns)
{
    QvTest::ProgramDir program(programFolder("frames"));
    program.write("bad.txt", "# quorvantis input 1\nkey.a\nkey.nothing\n");
    const std::vector<std::vector<std::string>> cases = {
        {"--replay", (program.path() / "bad.txt").string()},
        {"--replay", (program.path() / "missing.txt").string()},
        {"--record", (program.path() / "no" / "dir" / "rec.txt").string()},
        {"--replay", (program.path() / "bad.txt").string(), "--record", (program.path() / "bad.txt").string()},
        {"--replay"},
        {"--record", "a", "--record", "b"},
    };
    for (const std::vector<std::string>& args : cases) {
        const QvTest::ProgramResult result = QvTest::runProgram(program.path(), args);
        EXPECT_EQ(result.exitCode, 1) << args[0];
        EXPECT_EQ(result.output, "") << args[0];
    }
    // bad.txt starts with a valid header, so a recording could replace it. It still stays
    // unchanged because the run stops first.
    EXPECT_EQ(program.read("bad.txt"), "# quorvantis input 1\nkey.a\nkey.nothing\n");
}

// Recording over a file that is no recording (the start script, named by mistake) stops the
// start with one line on standard error and leaves the file as it was.
TEST(InputReplay, RecordingRefusesToReplaceAnotherFile)
{
    QvTest::ProgramDir program(programFolder("frames"));
    const std::string script = program.read("start.nut");
    // The start script is no recording, so the run stops with exactly one line on standard error
    // and the script stays byte for byte the same.
    const QvTest::ProgramResult result =
        QvTest::runProgram(program.path(), {"--record", (program.path() / "start.nut").string()});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(std::count(result.errors.begin(), result.errors.end(), '\n'), 1) << result.errors;
    EXPECT_NE(result.errors.find("is not a recording"), std::string::npos) << result.errors;
    EXPECT_EQ(program.read("start.nut"), script);
}

} // namespace
