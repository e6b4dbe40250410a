// The example game played from outside. Its recorded demo, replayed headless, must end with the
// final score on standard output, the high-score table written, and a game over screen that
// looks like the reference (within a tolerance for rasteriser differences). A short play of the
// key set-up must save the new keys, and the next run must start with them.
#include "graphics/ImageCodec.h"
#include "support/ProgramRunner.h"

#include <gtest/gtest.h>

#include <cstdlib>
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

QvTest::ProgramResult replay(const QvTest::ProgramDir& dir, const std::string& file, std::vector<std::string> args = {})
{
    args.insert(args.begin(), {"--replay", (dir.path() / file).string(), "--"});
    return QvTest::runProgram(dir.path(), args, std::chrono::seconds(180));
}

TEST(Game, DemoEndsInTheGameOverScreen)
{
    QvTest::ProgramDir dir(kGame);
    const QvTest::ProgramResult result =
        replay(dir, "demo.txt", {"--screenshot", std::to_string(kGameOverFrame), "over.png"});
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 0) << dir.read("error.txt");
    EXPECT_FALSE(dir.exists("error.txt")) << dir.read("error.txt");
    EXPECT_NE(result.output.find(kFinalScore), std::string::npos) << result.output;

    const std::string scores = dir.read("scores.txt");
    EXPECT_NE(scores.find("\"score\",30,"), std::string::npos) << scores;
    EXPECT_NE(dir.read("log.txt").find("score 30 at frame 824"), std::string::npos) << "Log writes in debug mode";

    const auto shot = decode(dir.path() / "over.png");
    const auto reference = decode(kReference);
    ASSERT_TRUE(shot) << "no screenshot of frame " << kGameOverFrame;
    ASSERT_TRUE(reference);
    ASSERT_EQ(shot->getWidth(), reference->getWidth());
    ASSERT_EQ(shot->getHeight(), reference->getHeight());
    EXPECT_LT(differingShare(*shot, *reference, 40), 0.01)
        << "the game over screen differs from " << kReference << "; see " << (dir.path() / "over.png");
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
