// The IO library in the quorvantis executable: program folders under tests/programs/io run
// with an archive packed beside them, with a data block fused to a copy of the executable,
// on plain files, and with an uncaught file message that reaches error.txt.
#include "support/ProgramRunner.h"

#include "io/Unicode.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

fs::path caseFolder(const std::string& name)
{
    return fs::path(QV_SOURCE_DIR) / "tests" / "programs" / "io" / name;
}

std::string qvapackPath()
{
    return std::string(QV_BINARY_DIR) + "/qvapack";
}

// Runs qvapack with these arguments; true when it succeeded.
bool qvapack(const std::vector<std::string>& args)
{
    QvTest::ProgramProcess pack(qvapackPath(), args);
    return pack.started() && pack.wait().exitCode == 0;
}

// 99999, the code of a run that ended with a script error, as an exit status.
constexpr int kErrorExit = 99999 & 0xFF;

TEST(IOProgram, FileOnlyInAnArchiveBesideTheProgram)
{
    QvTest::ProgramDir program(caseFolder("archive"));
    ASSERT_TRUE(qvapack({"-o", (program.path() / "data.qva").string(), (program.path() / "packed").string()}));
    fs::remove_all(program.path() / "packed");

    const QvTest::ProgramResult result = QvTest::runProgram(program.path());
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.output,
              "exists=true readonly=true remove=false\n"
              "IO.remove=true still=true\n"
              "text=from the archive\n"
              "enumerate=adir;inner.txt;\n"
              "now=written readonly=false\n");
    EXPECT_EQ(program.read("only.txt"), "written");
    EXPECT_FALSE(program.exists("error.txt")) << program.read("error.txt");
}

TEST(IOProgram, FileOnlyInTheLinkedDataBlock)
{
    QvTest::ProgramDir program(caseFolder("linked"));
    QvTest::ProgramDir bin;
    const fs::path fused = bin.path() / "quorvantis-linked";
    ASSERT_TRUE(qvapack({"--fuse", QvTest::quorvantisPath(), "-o", fused.string(), (program.path() / "packed").string()}));
    fs::remove_all(program.path() / "packed");

    QvTest::ProgramProcess process(fused.string(), {"--root", program.path().string()});
    ASSERT_TRUE(process.started());
    const QvTest::ProgramResult result = process.wait();
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.output,
              "exists=true readonly=true remove=false\n"
              "text=from the block\n"
              "blob=14\n"
              "written=true\n"
              "text=from the block\n");
    EXPECT_EQ(program.read("only.txt"), "on disk");
    EXPECT_FALSE(program.exists("error.txt")) << program.read("error.txt");
}

TEST(IOProgram, FilesBytesAndDiskFunctions)
{
    QvTest::ProgramDir program(caseFolder("files"));
    const QvTest::ProgramResult result = QvTest::runProgram(program.path());
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.output, "mkdir=true\nwrite=true\nread=true\nblob=8,63\ncopy=false,true\nenumerate=1\n");
    EXPECT_EQ(program.read("out/text.txt"), "a\r\nb");
    EXPECT_EQ(program.read("copied/value.bin"), std::string("\0\0\0\0\0\0\xE0\x3F", 8));
    EXPECT_FALSE(program.exists("out/inside"));
    EXPECT_FALSE(program.exists("error.txt")) << program.read("error.txt");
}

// An emoji and a rare kanji (surrogate pairs in script strings) through TextWriter and
// TextReader in UTF-8 and UTF-16, one pair split over two writes and a high half left at close.
TEST(IOProgram, PairsSurviveTextFiles)
{
    QvTest::ProgramDir program(caseFolder("pairs"));
    const QvTest::ProgramResult result = QvTest::runProgram(program.path());
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 0) << program.read("error.txt");
    std::string expected;
    for (const char* file : {"u8.txt", "u16.txt"})
        expected += std::string(file) + " counts=5,2,4,2\n"
                    "line=61 D83D DE00 62 \n"
                    "chars=78 D83D DE00 \n"
                    "rest=D842 DFB7 A 79 " + (file[1] == '8' ? "FFFD" : "D83D") + " \n"
                    "lines=3 second=78 D83D DE00 D842 DFB7 \n"
                    "same=true last=" + (file[1] == '8' ? "FFFD" : "D83D") + " \n";
    EXPECT_EQ(result.output, expected);
    EXPECT_EQ(program.read("u8.txt"), "a\xF0\x9F\x98\x80" "b\r\nx\xF0\x9F\x98\x80\xF0\xA0\xAE\xB7\r\ny\xEF\xBF\xBD");
    EXPECT_EQ(program.read("u16.txt"), std::string("\0a\xD8\x3D\xDE\x00\0b\0\r\0\n\0x\xD8\x3D\xDE\x00\xD8\x42\xDF\xB7"
                                                   "\0\r\0\n\0y\xD8\x3D", 30));
}

// Packs the case's packed/ folder into data.qva beside the program and runs it from there.
QvTest::ProgramResult runPacked(const QvTest::ProgramDir& program)
{
    if (!qvapack({"-o", (program.path() / "data.qva").string(), (program.path() / "packed").string()}))
        return {};
    fs::remove_all(program.path() / "packed");
    return QvTest::runProgram(program.path());
}

// Zero-byte files inside an archive exist and read as empty text, as they do on disk.
TEST(IOProgram, EmptyPackedFilesReadAsEmpty)
{
    QvTest::ProgramDir program(caseFolder("empty_packed"));
    const QvTest::ProgramResult result = runPacked(program);
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 3) << program.read("error.txt");
    EXPECT_EQ(result.output,
              "include=true exec=true\n"
              "text closed=false all=[] file=[]\n"
              "binary closed=false length=0 blob=true\n");
}

TEST(IOProgram, EmptyPackedStartScriptRuns)
{
    QvTest::ProgramDir program(caseFolder("empty_start"));
    const QvTest::ProgramResult result = runPacked(program);
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.output, "exit hook ran\n");
    EXPECT_FALSE(program.exists("error.txt")) << program.read("error.txt");
}

// Only regular files are opened as archives: a pipe named *.qva beside the program is passed
// over without being opened, since opening it would wait for a writer for ever.
TEST(IOProgram, PipeNamedLikeAnArchiveIsPassedOver)
{
    QvTest::ProgramDir program;
    program.write("setup.nut", "");
    program.write("start.nut", "return 5;");
    ASSERT_EQ(mkfifo((program.path() / "data.qva").c_str(), 0600), 0);
    const QvTest::ProgramResult result = QvTest::runProgram(program.path(), {}, std::chrono::seconds(20));
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 5);
}

// Pipes where the program expects files fail like missing files, at once: opening one would
// wait for a writer that never comes. A hang here ends as a time-out.
TEST(IOProgram, PipesFailLikeMissingFiles)
{
    QvTest::ProgramDir program(caseFolder("fifo"));
    for (const char* name : {"picture.png", "tone.wav", "face.ttf", "clip.ogv", "notes.txt", "data.bin", "lib.nut"})
        ASSERT_EQ(mkfifo((program.path() / name).c_str(), 0600), 0) << name;
    const QvTest::ProgramResult result = QvTest::runProgram(program.path(), {}, std::chrono::seconds(20));
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 0) << program.read("error.txt");
    EXPECT_EQ(result.output,
              "image=error\nsound=error\nfont=refused\nvideo=error\ntext=null\nreader=error\nblob=null\ninclude=error\n");
}

TEST(IOProgram, MissingFileMessageReachesTheErrorReport)
{
    QvTest::ProgramDir program(caseFolder("missing_file"));
    const QvTest::ProgramResult result = QvTest::runProgram(program.path());
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, kErrorExit);
    EXPECT_EQ(result.output, "readTextFile null=true\n");
    // The report is written in Shift_JIS.
    const std::string report = QvIO::utf16ToCp932(u"ファイル 'missing.txt' の読み込みに失敗しました。");
    EXPECT_NE(program.read("error.txt").find(report), std::string::npos) << program.read("error.txt");
}

} // namespace
