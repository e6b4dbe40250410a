// The Util library seen from programs run by the quorvantis executable: each case is a
// folder under tests/programs/util with setup.nut and start.nut, and its exact output.
#include "support/ProgramRunner.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Resolves a case's folder name against QV_SOURCE_DIR, so the programs are read from the source
// tree itself.
std::filesystem::path programFolder(const std::string& name)
{
    return std::filesystem::path(QV_SOURCE_DIR) / "tests" / "programs" / "util" / name;
}

// Holds one program case: the folder name also names the test, and the output must match byte for
// byte, newlines included.
struct ProgramCase {
    const char* folder;
    const char* output;  // expected standard output, exactly
};

// Names the case by its folder in test listings.
void PrintTo(const ProgramCase& c, std::ostream* os) { *os << c.folder; }

// Parameterized over ProgramCase so that each folder runs as its own test and can fail on its own.
class UtilProgram : public ::testing::TestWithParam<ProgramCase> {};

TEST_P(UtilProgram, RunsAsExpected)
{
    const ProgramCase& c = GetParam();
    QvTest::ProgramDir program(programFolder(c.folder));
    const QvTest::ProgramResult result = QvTest::runProgram(program.path());
    // A run that timed out has no meaningful exit code or output, so the test stops here rather
    // than report those mismatches.
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.output, c.output);
    // The program must leave no error.txt behind; if it does, the file's text is shown in the
    // failure message.
    EXPECT_FALSE(program.exists("error.txt")) << program.read("error.txt");
}

// Test names come from the folder names, which works because every folder here uses only letters
// and underscores, as GoogleTest requires. Each expected text is the program's whole standard
// output: a caught= line holds the error message a script received from a failing call, and
// save_hostile must end with pwned=false after every refused input.
INSTANTIATE_TEST_SUITE_P(
    Cases, UtilProgram,
    ::testing::Values(
        ProgramCase{"serializer",
                    "null true -12 2.5\n"
                    "\"say \\\"hi\\\"\\n\\\\\"\n"
                    "true\n"
                    "[1,2,] {\"x\":1,} {[3]=null,}\n"
                    "integer 3 3.14159\n"
                    "shared=3\n"
                    "markers=4 true true\n"
                    "items=sword,sharp,true,true,shield\n"
                    "caught=Util.Serializer: value contains itself\n"
                    "caught=Util.serialize_: value contains itself\n"
                    "caught=Util.Serializer: table key cannot be written\n"
                    "caught=Util.serialize_: table key cannot be written\n"},
        ProgramCase{"save_roundtrip",
                    "true true true true true true true true true true \n"
                    "list=1,-2.5,true,true,true\n"
                    "lengths=3,65536,8,2,2\n"
                    "every unit=true\n"
                    "infinities=inf,-inf\n"
                    "nan: Util.serialize_: NaN cannot be written\n"
                    "old=true,4,1,true,1e+20,-0.5,inf,-inf\n"},
        ProgramCase{"save_hostile",
                    "0 Util.deserialize_: not a serialized value at character 0\n"
                    "1 Util.Deserializer: no class named 'system(\"touch pwned\")'\n"
                    "2 Util.Deserializer: no class named 'Game.Item(); system(\"touch pwned\"); Game.Item'\n"
                    "3 Util.deserialize_: not a serialized value at character 1\n"
                    "4 Util.deserialize_: not a serialized value at character 5\n"
                    "5 Util.Deserializer: no class named 'print'\n"
                    "6 Util.Deserializer: no class named 'Game..Item'\n"
                    "7 Util.deserialize_: not a serialized value at character 4\n"
                    "8 Util.deserialize_: not a serialized value at character 7\n"
                    "9 Util.deserialize_: not a serialized value at character 2\n"
                    "10 Util.deserialize_: not a serialized value at character 2\n"
                    "pwned=false\n"
                    "dotted=true,key\n"},
        ProgramCase{"counters",
                    "loop=2,1,3\n"
                    "stop=3,0\n"
                    "reverse=3,2\n"
                    "counter=3\n"
                    "caught=Util.LoopCounter: min > max\n"
                    "caught=Util.LoopCounter: value is out range\n"
                    "caught=Util.StopCounter: value is out range\n"},
        ProgramCase{"ring_buffer",
                    "empty=0,0,3\n"
                    "caught=out of range\n"
                    "full=3,2,4,234\n"
                    "caught=out of range\n"
                    "cleared=1,9,9\n"},
        ProgramCase{"timer",
                    "stopped=true,true\n"
                    "set=5000\n"
                    "started=false,true\n"
                    "reset=0,true\n"
                    "fps0=false\n"
                    "fps60=60\n"
                    "caught=wrong number of parameters\n"},
        ProgramCase{"fwait", "frames=20 fps=240\nfps=30\n"}),
    [](const ::testing::TestParamInfo<ProgramCase>& info) { return std::string(info.param.folder); });

} // namespace
