// Graphics.Video in programs run by the quorvantis executable, on videos made at test time:
// transport, position and frames on a canvas, a video from an archive made by qvapack,
// files that are no videos, and a wide picture drawn upright.
#include "VideoFiles.h"
#include "support/ProgramRunner.h"

#include <gtest/gtest.h>

#include <sstream>

namespace fs = std::filesystem;

namespace QvGraphicsTest {

namespace {

// A program folder from tests/programs/graphics with the named video files copied in.
std::unique_ptr<QvTest::ProgramDir> videoProgram(const char* name, std::initializer_list<const char*> files) {
    // Each listed file is read from the folder VideoFiles made and written into the program folder
    // under the same name, so the program's script can open it by that bare name.
    auto program = std::make_unique<QvTest::ProgramDir>(fs::path(QV_SOURCE_DIR) / "tests/programs/graphics" / name);
    for (const char* file : files) {
        const auto bytes = VideoFiles::get().bytes(file);
        program->write(file, std::string(bytes.begin(), bytes.end()));
    }
    return program;
}

} // namespace

TEST(VideoProgram, TransportPositionAndFrames) {
    QV_REQUIRE_VIDEO_FILES();
    auto program = videoProgram("video_transport", {"clip.webm"});
    // The limit here is 120 seconds against 60 in the other video tests; this program plays the
    // two-second clip through to its end and then loops it.
    const QvTest::ProgramResult result = QvTest::runProgram(program->path(), {}, std::chrono::seconds(120));
    ASSERT_FALSE(result.timedOut);
    // When the program fails, its error.txt is printed next to the exit code.
    EXPECT_EQ(result.exitCode, 0) << program->read("error.txt");
    // The first line follows from how clip.webm was made: 64 x 48, and 20 frames at 10 a second
    // give a length of 2.0.
    EXPECT_EQ(result.output,
              "size 64x48 length 2.0\n"
              "fresh false false false 0\n"
              "bounds false false false\n"
              "volume true 0.5 false false 0.5\n"
              "seek true 1.0 true\n"
              "play true true\n"
              "frames change true\n"
              "pause true true\n"
              "pause holds true true false\n"
              "restart true true true\n"
              "stop true false false 0\n"
              "played to the end true 0\n"
              "loop true true\n"
              "starts again true true true\n"
              "play after loop true false\n");
}

TEST(VideoProgram, PlaysFromAnArchive) {
    QV_REQUIRE_VIDEO_FILES();
    auto program = videoProgram("video_archive", {});
    const auto clip = VideoFiles::get().bytes("clip.ogv");
    // The clip is written under packed/movies so that qvapack takes it into data.qva.
    program->write("packed/movies/clip.ogv", std::string(clip.begin(), clip.end()));
    QvTest::ProgramProcess pack(std::string(QV_BINARY_DIR) + "/qvapack",
                                {"-o", (program->path() / "data.qva").string(), (program->path() / "packed").string()});
    // ASSERT rather than EXPECT, so the program never runs without its archive.
    ASSERT_EQ(pack.wait().exitCode, 0);
    // With the packed folder gone, the program can reach the clip only through data.qva.
    fs::remove_all(program->path() / "packed");

    const QvTest::ProgramResult result = QvTest::runProgram(program->path(), {}, std::chrono::seconds(60));
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 0) << program->read("error.txt");
    EXPECT_EQ(result.output, "size 64x48 length 2.0\nframes change true\n");
}

TEST(VideoProgram, FilesThatAreNoVideosFailWithTheMessage) {
    QV_REQUIRE_VIDEO_FILES();
    auto program =
        videoProgram("video_errors", {"empty.ogv", "garbage.ogv", "truncated.ogv", "half.ogv", "tone.ogg", "clip.ogv"});
    const QvTest::ProgramResult result = QvTest::runProgram(program->path(), {}, std::chrono::seconds(60));
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 0) << program->read("error.txt");
    // In debug mode each failure first prints its reason; GStreamer words it.
    std::istringstream lines(result.output);
    std::string line;
    std::vector<std::string> messages;
    // Each of the six names gives two lines: a reason starting "video 'name': ", then the
    // localized load-failure message.
    for (const char* name : {"missing.ogv", "empty.ogv", "garbage.ogv", "truncated.ogv", "half.ogv", "tone.ogg"}) {
        ASSERT_TRUE(std::getline(lines, line));
        // rfind with position 0 returns 0 only when the line starts with the prefix.
        EXPECT_EQ(line.rfind(std::string("video '") + name + "': ", 0), 0u) << line;
        // The missing file never reaches GStreamer, so its reason is not expected to name it.
        if (std::string(name) != "missing.ogv") {
            EXPECT_NE(line.find("GStreamer"), std::string::npos) << line;
        }
        ASSERT_TRUE(std::getline(lines, line));
        EXPECT_EQ(line, std::string("動画ファイル '") + name + "' の読み込みに失敗しました。");
    }
    // Everything after the twelve failure lines must match exactly.
    std::string rest(std::istreambuf_iterator<char>(lines), {});
    EXPECT_EQ(rest, "wrong number of parameters\nwrong number of parameters\nwrong number of parameters\nfalse\n");
}

TEST(VideoProgram, WidePictureIsDrawnUprightAndUnsheared) {
    QV_REQUIRE_VIDEO_FILES();
    auto program = videoProgram("video_bars", {"bars.ogv"});
    const QvTest::ProgramResult result = QvTest::runProgram(program->path(), {}, std::chrono::seconds(60));
    ASSERT_FALSE(result.timedOut);
    ASSERT_EQ(result.exitCode, 0) << program->read("error.txt");
    // The first frame as GStreamer's own decoder gives it, 350 x 24 BGRA.
    const auto frame = VideoFiles::get().bytes("bars.bgra");
    // bars.ogv holds three frames, but only the first 350 * 24 * 4 = 33,600 bytes are indexed; the
    // ASSERT keeps every index below inside the buffer.
    ASSERT_GE(frame.size(), 350u * 24 * 4);
    std::istringstream lines(result.output);
    int x, y, count = 0;
    char comma;
    int bgra[4];
    // Each line reads as "x,y b g r a", and comma takes the separator. The loop stops at the first
    // line that does not parse this way.
    while (lines >> x >> comma >> y >> bgra[0] >> bgra[1] >> bgra[2] >> bgra[3]) {
        ++count;
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(bgra[c], frame[(std::size_t(y) * 350 + x) * 4 + c], 3) << x << "," << y << " channel " << c;
    }
    // Counting the samples stops an empty or unparsable output from passing with no checks at all.
    EXPECT_EQ(count, 5) << result.output;
}

} // namespace QvGraphicsTest
