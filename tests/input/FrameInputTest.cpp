// The frame input: frames from devices, recordings of them, and replays that read back exactly
// what was recorded.
#include "input/FrameInput.h"
#include "input/FrameRecorder.h"
#include "input/FrameReplayer.h"
#include "input/FrameText.h"
#include "input/InputNames.h"

#include "script/ScriptTestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <deque>
#include <fstream>
#include <vector>

namespace {

// Devices that hand out prepared frames and note the cursor moves asked of them.
class ScriptedDevices : public QvInput::IDevices {
public:
    // read takes these frames first in, first out, one per call.
    std::deque<QvInput::InputState> frames;
    // Holds the coordinates of each warpCursor call, in order.
    std::vector<std::pair<int32_t, int32_t>> warps;

    void read(void*, QvInput::InputState& state) override
    {
        // Once the queue runs dry, every further read gives a default InputState.
        state = frames.empty() ? QvInput::InputState{} : frames.front();
        if (!frames.empty())
            frames.pop_front();
    }
    void warpCursor(void*, int32_t x, int32_t y) override { warps.emplace_back(x, y); }
    void showCursor(bool) override {}
};

// Gives four frames that each change different fields. The fourth frame is left at its defaults.
std::vector<QvInput::InputState> sampleFrames()
{
    std::vector<QvInput::InputState> frames(4);
    frames[0].down.set(0x25); // key.left
    frames[0].cursorX = 10;
    frames[0].screenX = 490;
    frames[1].wheel = -3;
    frames[1].active = false;
    frames[2].joysticks[2] = 0x0005; // joy2.left and joy2.right
    frames[2].down.set(0x02);         // mouse.right
    return frames;
}

// Each test gets its own temporary directory. TearDown resets the object that frameInput()
// returns, so a recording or replay left open by one test cannot reach the next.
class FrameInputTest : public ::testing::Test {
protected:
    void SetUp() override { dir = QvTest::makeTempDir("frames"); }
    void TearDown() override
    {
        QvInput::frameInput().reset();
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path file(const char* name) { return dir / name; }
    void write(const char* name, const std::string& bytes) { std::ofstream(file(name), std::ios::binary) << bytes; }

    std::filesystem::path dir;
};

// While recording live input, each advance reads one device frame. wheelTotal adds up the wheel
// deltas: 0 + (-3) + 0 + 0 = -3. After reset, replaying the file gives the same frames and the
// same total.
TEST_F(FrameInputTest, ReplayReadsExactlyWhatWasRecorded)
{
    QvInput::FrameInput& input = QvInput::frameInput();
    auto devices = std::make_shared<ScriptedDevices>();
    const std::vector<QvInput::InputState> frames = sampleFrames();
    devices->frames.assign(frames.begin(), frames.end());
    input.attachDevices(devices);
    std::string error;
    ASSERT_TRUE(input.record(file("play.txt"), error)) << error;
    int64_t wheel = 0;
    for (const QvInput::InputState& frame : frames) {
        ASSERT_TRUE(input.advance(nullptr));
        EXPECT_EQ(input.state(), frame);
        wheel += frame.wheel;
    }
    EXPECT_EQ(input.wheelTotal(), wheel);
    input.reset();

    ASSERT_TRUE(input.replay(file("play.txt"), error)) << error;
    for (const QvInput::InputState& frame : frames) {
        ASSERT_TRUE(input.advance(nullptr));
        EXPECT_EQ(input.state(), frame);
    }
    EXPECT_EQ(input.wheelTotal(), wheel);
    // At the end of a replay, advance answers false and the state stays at the last frame read.
    EXPECT_FALSE(input.advance(nullptr)); // the recording has run out
    EXPECT_EQ(input.state(), frames.back());
    EXPECT_EQ(input.replayError(), "");
}

// The input holds three frames: key.a mouse.x=5, a blank CRLF line (an empty frame), and the last
// line, which has no newline. The re-recorded file drops the comment, writes the blank frame as \n
// and ends the last line with a newline.
TEST_F(FrameInputTest, ReplayRecordedAgainGivesTheSameFile)
{
    write("in.txt", "# quorvantis input 1\nkey.a mouse.x=5\n# a comment is no frame\n\r\nmouse.wheel=1 inactive");
    QvInput::FrameInput& input = QvInput::frameInput();
    std::string error;
    ASSERT_TRUE(input.replay(file("in.txt"), error)) << error;
    ASSERT_TRUE(input.record(file("out.txt"), error)) << error;
    int frames = 0;
    while (input.advance(nullptr))
        ++frames;
    EXPECT_EQ(frames, 3);
    input.reset();
    EXPECT_EQ(QvTest::readBytes(file("out.txt")), "# quorvantis input 1\nkey.a mouse.x=5\n\nmouse.wheel=1 inactive\n");
}

// moveCursor takes client coordinates. The screen position moves by the same delta: client 10 to
// -20 is -30, so screen 490 becomes 460. The Y axis starts at 0, so both end at 7.
TEST_F(FrameInputTest, MovedCursorIsReadAtOnceAndTheDevicesFollowOnlyWhenLive)
{
    QvInput::FrameInput& input = QvInput::frameInput();
    auto devices = std::make_shared<ScriptedDevices>();
    devices->frames.assign(1, sampleFrames()[0]); // client 10, screen 490
    input.attachDevices(devices);
    input.advance(nullptr);
    input.moveCursor(-20, 7);
    EXPECT_EQ(input.state().cursorX, -20);
    EXPECT_EQ(input.state().screenX, 460);
    EXPECT_EQ(input.state().screenY, 7);
    // Moving the client from -20 to INT32_MAX would carry the screen X past the int32 range, so it
    // is clamped at INT32_MAX.
    input.moveCursor(INT32_MAX, 0); // stops at the end instead of wrapping
    EXPECT_EQ(input.state().screenX, INT32_MAX);
    EXPECT_EQ(devices->warps, (std::vector<std::pair<int32_t, int32_t>>{{-20, 7}, {INT32_MAX, 0}}));

    // During a replay, moveCursor still changes the state but sends no warp to the devices, so the
    // count stays at 2.
    write("in.txt", "# quorvantis input 1\n\n");
    std::string error;
    ASSERT_TRUE(input.replay(file("in.txt"), error)) << error;
    input.advance(nullptr);
    input.moveCursor(1, 1);
    EXPECT_EQ(input.state().cursorX, 1);
    EXPECT_EQ(devices->warps.size(), 2u);
}

// Holds the file bytes and the error text expected after the path and a colon.
struct BadFile {
    const char* bytes;
    const char* error; // after "<file>:"
};

TEST_F(FrameInputTest, BrokenRecordingsAreRefusedWhenOpened)
{
    // A line one byte over MaxLineLength. The message expected below gives the limit as 8192
    // bytes.
    const std::string longLine(QvInput::FrameReplayer::MaxLineLength + 1, ' ');
    const BadFile cases[] = {
        {"", "1: not a recording (the first line must be \"# quorvantis input 1\")"},
        {"key.a\n", "1: not a recording (the first line must be \"# quorvantis input 1\")"},
        {"# quorvantis input 2\n", "1: not a recording (the first line must be \"# quorvantis input 1\")"},
        {"# quorvantis input 1\nkey.a\n\nKey.A\n", "4: unknown input 'Key.A'"},
        {"# quorvantis input 1\nmouse.x=99999999999\n", "2: not a 32-bit integer in 'mouse.x=99999999999'"},
    };
    for (const BadFile& c : cases) {
        write("bad.txt", std::string(c.bytes, c.bytes + std::char_traits<char>::length(c.bytes)));
        std::string error;
        EXPECT_EQ(QvInput::FrameReplayer::open(file("bad.txt"), error), nullptr) << c.bytes;
        EXPECT_EQ(error, file("bad.txt").string() + ":" + c.error);
    }
    // The length is 34 so the embedded NUL is kept: 21 bytes of header line and 13 of frame. The
    // NUL does not split tokens, so the unknown token is key.a followed by NUL, and the error
    // shows it byte for byte.
    write("nul.txt", std::string("# quorvantis input 1\nkey.a\0 key.b\n", 34));
    std::string nul;
    EXPECT_EQ(QvInput::FrameReplayer::open(file("nul.txt"), nul), nullptr);
    EXPECT_EQ(nul, file("nul.txt").string() + ":2: unknown input '" + std::string("key.a\0", 6) + "'");
    write("long.txt", "# quorvantis input 1\n" + longLine + "\n");
    std::string error;
    EXPECT_EQ(QvInput::FrameReplayer::open(file("long.txt"), error), nullptr);
    EXPECT_EQ(error, file("long.txt").string() + ":2: line longer than 8192 bytes");
    // A missing file to replay and a directory that does not exist for recording both fail when
    // opened.
    EXPECT_FALSE(QvInput::frameInput().replay(file("missing.txt"), error));
    EXPECT_NE(error.find("cannot open"), std::string::npos);
    EXPECT_FALSE(QvInput::frameInput().record(dir / "no" / "such" / "dir.txt", error));
    EXPECT_NE(error.find("cannot create"), std::string::npos);
}

// A recording takes the place of nothing, an empty file or an earlier recording only. Any other
// file (a script named by mistake) is refused and left exactly as it was.
TEST_F(FrameInputTest, RecordingReplacesOnlyEarlierRecordings)
{
    struct Case {
        const char* bytes;
        bool replaced;
    };
    // The header is accepted with or without a newline, and with CRLF. Another version number, a
    // longer number or a blank line before the header makes the file no recording.
    const Case cases[] = {
        {"", true},
        {"# quorvantis input 1", true},
        {"# quorvantis input 1\n", true},
        {"# quorvantis input 1\r\nkey.a\n", true},
        {"print(\"start\");\n", false},
        {"# quorvantis input 2\n", false},
        {"# quorvantis input 10\n", false},
        {"\n# quorvantis input 1\n", false},
    };
    for (const Case& c : cases) {
        write("out.txt", c.bytes);
        std::string error;
        EXPECT_EQ(QvInput::frameInput().record(file("out.txt"), error), c.replaced) << c.bytes;
        // reset ends the recording before the file is read back. A replaced file then holds only
        // the header and a newline.
        QvInput::frameInput().reset();
        const std::string after = QvTest::readBytes(file("out.txt"));
        if (c.replaced) {
            EXPECT_EQ(after, std::string(QvInput::FrameFileHeader) + "\n");
        } else {
            EXPECT_EQ(after, c.bytes);
            EXPECT_NE(error.find("is not a recording"), std::string::npos) << error;
        }
    }
    // Neither recording nor replay waits for the other end of a pipe.
    ASSERT_EQ(mkfifo(file("pipe").c_str(), 0600), 0);
    std::string error;
    // A FIFO is refused as not a regular file. Opening it would otherwise wait for a writer or a
    // reader.
    EXPECT_FALSE(QvInput::frameInput().record(file("pipe"), error));
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
    EXPECT_FALSE(QvInput::frameInput().replay(file("pipe"), error));
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
}

// The frames are: the blank line after "# note", key.a, and the blank line after "#". Lines
// starting with # are skipped, so the count is 3.
TEST_F(FrameInputTest, ReplayCountsFramesNotComments)
{
    write("in.txt", "# quorvantis input 1\r\n# note\r\n\r\nkey.a\r\n#\r\n\r\n");
    std::string error;
    auto replayer = QvInput::FrameReplayer::open(file("in.txt"), error);
    ASSERT_NE(replayer, nullptr) << error;
    EXPECT_EQ(replayer->frameCount(), 3u);
    QvInput::InputState state;
    ASSERT_TRUE(replayer->next(state));
    EXPECT_EQ(state, QvInput::InputState{});
    ASSERT_TRUE(replayer->next(state));
    EXPECT_TRUE(state.isDown(0x41));
    ASSERT_TRUE(replayer->next(state));
    EXPECT_FALSE(replayer->next(state));
}

} // namespace
