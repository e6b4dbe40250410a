// The example game played from outside. Its recorded demo, replayed headless, must end with the
// final score on standard output, the high-score table written, and a game over screen that
// looks like the reference (within a tolerance for rasteriser differences). A short play of the
// key set-up must save the new keys, and the next run must start with them.
#include "graphics/ImageCodec.h"
#include "support/ProgramRunner.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <utility>

namespace {

const std::filesystem::path kGame = std::filesystem::path(QV_SOURCE_DIR) / "examples/game";
const std::filesystem::path kReference = std::filesystem::path(QV_SOURCE_DIR) / "tests/examples/game-over.png";
// The demo ends its game at frame 824 with 30 points; frame 870 shows the game over screen.
// Regenerate the reference after a change to the game's looks (the test saves over.png).
constexpr int kGameOverFrame = 870;
constexpr const char* kFinalScore = "final score 30\n";

std::shared_ptr<QvGraphics::IImageData> decode(const std::filesystem::path& file)
{
    const std::string bytes = QvTest::readFileBytes(file);
    return QvGraphics::decodeImage(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), 4096);
}

// The share of pixels whose largest channel difference exceeds `threshold`.
double differingShare(const QvGraphics::IImageData& a, const QvGraphics::IImageData& b, int threshold)
{
    long differing = 0;
    for (std::uint32_t y = 0; y < a.getHeight(); ++y) {
        for (std::uint32_t x = 0; x < a.getWidth(); ++x) {
            const std::uint8_t* p = a.pixelAt(x, y);
            const std::uint8_t* q = b.pixelAt(x, y);
            int largest = 0;
            for (int c = 0; c < 3; ++c)
                largest = std::max(largest, std::abs(int(p[c]) - int(q[c])));
            differing += largest > threshold;
        }
    }
    return double(differing) / (double(a.getWidth()) * a.getHeight());
}

// An input recording: each step holds its keys (blank-separated, or none) for some frames.
std::string recording(const std::vector<std::pair<int, std::string>>& steps)
{
    std::string text = "# quorvantis input 1\n";
    for (const auto& [frames, keys] : steps)
        for (int i = 0; i < frames; ++i)
            text += keys + "\n";
    return text;
}

// The runtime's options (--screenshot, --fast) go before the program's arguments.
QvTest::ProgramResult replay(const QvTest::ProgramDir& dir, const std::string& file, std::vector<std::string> options = {})
{
    options.insert(options.begin(), {"--replay", (dir.path() / file).string()});
    return QvTest::runProgram(dir.path(), options, std::chrono::seconds(180));
}

// The log without its wall-clock dates, which no two runs share.
std::string undated(const std::string& log)
{
    return std::regex_replace(log, std::regex("[0-9]{4}/[0-9]{2}/[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2} "), "");
}

// Paced as recorded, and again without waiting between frames (--fast): both must end the same
// way, down to the log and the pixels of the game over screen.
TEST(Game, DemoEndsInTheGameOverScreenPacedOrFast)
{
    struct Run {
        const char* name;
        std::vector<std::string> options;
        std::string log;
        std::shared_ptr<QvGraphics::IImageData> shot;
    };
    Run runs[] = {{"paced", {}, {}, {}}, {"fast", {"--fast"}, {}, {}}};
    const auto reference = decode(kReference);
    ASSERT_TRUE(reference);
    for (Run& run : runs) {
        QvTest::ProgramDir dir(kGame);
        std::vector<std::string> options = run.options;
        options.insert(options.end(), {"--screenshot", std::to_string(kGameOverFrame), (dir.path() / "over.png").string()});
        const auto started = std::chrono::steady_clock::now();
        const QvTest::ProgramResult result = replay(dir, "demo.txt", options);
        const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        std::printf("%s replay of the demo: %.1f s\n", run.name, seconds);
        ASSERT_FALSE(result.timedOut) << run.name;
        EXPECT_EQ(result.exitCode, 0) << run.name << ": " << dir.read("error.txt");
        EXPECT_FALSE(dir.exists("error.txt")) << run.name << ": " << dir.read("error.txt");
        EXPECT_NE(result.output.find(kFinalScore), std::string::npos) << run.name << ": " << result.output;

        const std::string scores = dir.read("scores.txt");
        EXPECT_NE(scores.find("\"score\",30,"), std::string::npos) << run.name << ": " << scores;
        run.log = undated(dir.read("log.txt"));
        EXPECT_NE(run.log.find("score 30 at frame 824"), std::string::npos) << run.name << ": Log writes in debug mode";

        run.shot = decode(dir.path() / "over.png");
        ASSERT_TRUE(run.shot) << run.name << ": no screenshot of frame " << kGameOverFrame;
        ASSERT_EQ(run.shot->getWidth(), reference->getWidth());
        ASSERT_EQ(run.shot->getHeight(), reference->getHeight());
        EXPECT_LT(differingShare(*run.shot, *reference, 40), 0.01)
            << run.name << ": the game over screen differs from " << kReference << "; see " << (dir.path() / "over.png");
    }
    EXPECT_EQ(runs[0].log, runs[1].log);
    EXPECT_EQ(differingShare(*runs[0].shot, *runs[1].shot, 0), 0.0) << "the fast replay shows another picture";
}

TEST(Game, ChosenKeysAreSavedAndUsedNextTime)
{
    QvTest::ProgramDir dir(kGame);
    // The second menu entry, then a key for up, down, left, right and OK in turn.
    dir.write("keys-play.txt", recording({{20, ""}, {2, "key.down"}, {10, ""}, {2, "key.z"}, {10, ""},
                                          {3, "key.w"}, {5, ""}, {3, "key.s"}, {5, ""}, {3, "key.a"}, {5, ""},
                                          {3, "key.d"}, {5, ""}, {3, "key.space"}, {20, ""}}));
    QvTest::ProgramResult first = replay(dir, "keys-play.txt");
    EXPECT_EQ(first.exitCode, 0) << dir.read("error.txt");
    const std::string keys = dir.read("keys.txt");
    for (const char* bound : {"\"key.w\",\"joy0.up\"", "\"key.a\",\"joy0.left\"", "\"key.space\",\"joy0.btn1\""})
        EXPECT_NE(keys.find(bound), std::string::npos) << bound << " in " << keys;
    EXPECT_EQ(keys.find("key.z"), std::string::npos) << keys;

    // The next run reads keys.txt: space now starts a game, Z does nothing.
    dir.write("start-play.txt", recording({{20, ""}, {2, "key.z"}, {10, ""}, {2, "key.space"}, {10, ""}}));
    QvTest::ProgramResult second = replay(dir, "start-play.txt");
    EXPECT_EQ(second.exitCode, 0) << dir.read("error.txt");
    const std::string log = dir.read("log.txt");
    EXPECT_NE(log.find("keys.txt loaded"), std::string::npos) << log;
    EXPECT_NE(log.find("started at frame 33"), std::string::npos) << log;
}

} // namespace
