// Graphics programs run by the quorvantis executable: saving with each encoder and loading
// the files back, and images read from an archive made by qvapack.
#include "ImageFiles.h"
#include "support/ProgramRunner.h"

#include <gtest/gtest.h>

#include <set>

namespace fs = std::filesystem;

namespace {

// Each program case is a folder of scripts under the source tree's tests/programs/graphics.
fs::path caseFolder(const char* name) {
    return fs::path(QV_SOURCE_DIR) / "tests/programs/graphics" / name;
}

// Only the folder's own entries are listed, by file name, without descending into subfolders.
std::set<std::string> filesIn(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().string());
    return names;
}

TEST(GraphicsProgram, SavesWithEachEncoderAndLoadsTheFilesBack) {
    QvTest::ProgramDir program(caseFolder("save_reload"));
    // The program's save to taken.png must fail on this folder, giving the "a folder false" line,
    // and the folder must still be empty afterwards.
    fs::create_directory(program.path() / "taken.png"); // a folder where the file would go
    const QvTest::ProgramResult result = QvTest::runProgram(program.path());
    // A timed-out run has no meaningful exit code or output, so the test stops here.
    ASSERT_FALSE(result.timedOut);
    // On failure the program's error.txt is printed to show why it exited.
    EXPECT_EQ(result.exitCode, 0) << program.read("error.txt");
    EXPECT_EQ(result.output,
              "exact.png true 4x2 255,0,0,255 0,255,0,255 0,0,255,255\n"
              "EXACT2.PNG true 4x2 255,0,0,255 0,255,0,255 0,0,255,255\n"
              "exact.bmp true 4x2 255,0,0,255 0,255,0,255 0,0,255,255\n"
              "flat.jpg true true\n"
              "flat.jpeg true true\n"
              "FLAT2.JPG true true\n"
              "scaled 8x4 255,0,0,255 0,0,255,255\n"
              "part 2x1 255,0,0,255 0,255,0,255\n"
              "glass true 255\n"
              "unknown false\n"
              "no folder false\n"
              "a folder false\n");
    // Nothing half-written or temporary is left beside the files that were saved.
    EXPECT_EQ(filesIn(program.path()),
              (std::set<std::string>{"setup.nut", "start.nut", "exact.png", "EXACT2.PNG", "exact.bmp", "flat.jpg",
                                     "flat.jpeg", "FLAT2.JPG", "scaled.png", "part.png", "glass.png", "taken.png"}));
    EXPECT_TRUE(fs::is_empty(program.path() / "taken.png"));
}

TEST(GraphicsProgram, LoadsImagesFromAnArchive) {
    QvTest::ProgramDir program(caseFolder("archive_images"));
    // A 2 x 2 image: red, green / blue, half-transparent white.
    const QvTest::Bytes dot = QvTest::png(2, 2, 6, 8, {{255, 0, 0, 255, 0, 255, 0, 255}, {0, 0, 255, 255, 255, 255, 255, 128}});
    program.write("packed/pics/dot.png", std::string(dot.begin(), dot.end()));
    // empty.png (zero bytes) and broken.png (the first 40 bytes of dot) are plain files beside the
    // archive; each must give a failure line.
    program.write("empty.png", "");
    program.write("broken.png", std::string(dot.begin(), dot.begin() + 40));
    QvTest::ProgramProcess pack(std::string(QV_BINARY_DIR) + "/qvapack",
                                {"-o", (program.path() / "data.qva").string(), (program.path() / "packed").string()});
    // qvapack must succeed, or data.qva would be missing and every later line of output would
    // differ.
    ASSERT_EQ(pack.wait().exitCode, 0);
    // With packed removed, dot.png exists only inside data.qva, so reading it proves the archive
    // is used.
    fs::remove_all(program.path() / "packed");

    const QvTest::ProgramResult result = QvTest::runProgram(program.path());
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 0) << program.read("error.txt");
    // The last three lines are the load-failure message, one each for the empty file, the file cut
    // short and the file that does not exist.
    EXPECT_EQ(result.output,
              "dot 2x2 255,0,0,255 255,255,255,128\n"
              "cached 9,9,9,9 255,0,0,255\n"
              "any case 2\n"
              "drawn 255,0,0,255\n"
              "画像ファイル 'empty.png' の読み込みに失敗しました。\n"
              "画像ファイル 'broken.png' の読み込みに失敗しました。\n"
              "画像ファイル 'missing.png' の読み込みに失敗しました。\n");
}

} // namespace

// Coordinates past 65535 or below zero, and an image used as both source and target of a draw or
// mask, must each give exactly the result shown; only the last two mask lines print true among the
// mask and draw lines.
TEST(GraphicsProgram, PixelAccessAndMasksRefuseWhatWouldWrapOrReadTheTarget) {
    QvTest::ProgramDir program(caseFolder("image_limits"));
    const QvTest::ProgramResult result = QvTest::runProgram(program.path());
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 0) << program.read("error.txt");
    EXPECT_EQ(result.output,
              "get 65536,0,2,1 true\n"
              "get 0,65536,1,1 true\n"
              "get -1,0,1,1 true\n"
              "get 0,0,65537,1 true\n"
              "get 0,0,1,-65535 true\n"
              "set 65539,0 false\n"
              "set 0,65536 false\n"
              "set -65533,0 false\n"
              "set wide table false\n"
              "row untouched true\n"
              "draw self false\n"
              "mask self false false false\n"
              "mask other true\n"
              "mask elsewhere true\n");
}
