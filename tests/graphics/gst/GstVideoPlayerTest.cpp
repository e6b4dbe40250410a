// The video loader on GStreamer with media made at test time: videos from a folder, an archive
// and the executable's data block; transport and position on the pipeline's clock; the end of
// a video; broken files refused with a reason and within the time limit; teardown while playing.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "graphics/IVideoLoader.h"
#include "graphics/NullEngine.h"
#include "graphics/PathFileData.h"
#include "graphics/Video.h"
#include "graphics/VideoFiles.h"
#include "io/FileManagerSetup.h"
#include "io/TempDir.h"
#include "io/Unicode.h"
#include "io/archive/ArchiveWriter.h"

namespace QvGraphicsTest {

using namespace QvGraphics;

namespace {

// Polls `condition` until it holds or `seconds` pass.
template <class Condition>
bool eventually(Condition condition, double seconds = 10.0) {
    // The deadline is fixed before the first check, and the condition is always tried once before
    // any timeout, so even `seconds` of 0 evaluates it a single time. After that it is retried
    // every 10 ms until it holds or the clock passes the deadline.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

void pauseFor(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

// Copies the locked frame as width × height × 4 bytes, which assumes four bytes per pixel and no
// padding between rows. For example, 64 × 48 gives 12288 bytes. The tests compare these copies
// with frames taken later.
std::vector<std::uint8_t> frameOf(IVideoData& data) {
    const std::uint8_t* bits = data.getBits();
    // The width is cast to std::size_t before multiplying, so the whole product is computed in
    // size_t.
    return {bits, bits + std::size_t(data.getWidth()) * data.getHeight() * 4};
}

} // namespace

// A program folder: the media files, an archive with one video inside and an "executable"
// carrying another in its appended data block.
class GstVideoPlayerTest : public ::testing::Test {
protected:
    // Builds the temporary program folder in three steps: the generated media, an archive, and a
    // fake executable with an appended data block. Only then does it enter that folder and create
    // the loader on it.
    void SetUp() override {
        QV_REQUIRE_VIDEO_FILES();
        const auto& files = VideoFiles::get();
        // Each generated media file is copied under its bare file name, so the tests can load it
        // by a relative path such as u"clip.ogv".
        for (const auto& entry : std::filesystem::directory_iterator(files.dir()))
            dir.write(entry.path().filename().string(), files.bytes(entry.path().filename().string()));

        // The archive records the "movies" directory before the file inside it. The file's path
        // uses a backslash, and OpensFromFolderArchiveAndDataBlock loads it by that same spelling.
        Qva::ArchiveWriter archive;
        archive.addDirectory(u"movies");
        archive.addFile(u"movies\\inside.webm", files.bytes("clip.webm"));
        dir.write("data.qva", archive.build());

        Qva::ArchiveWriter linked;
        linked.addFile(u"linked.ogv", files.bytes("clip.ogv"));
        const auto block = linked.build();
        // The fake executable is the three bytes "ELF", then the archive block, then the trailer.
        // The 3 passed to linkedDataTrailer equals the length of this prefix, so the two must
        // change together.
        std::vector<std::uint8_t> exe = {'E', 'L', 'F'};
        exe.insert(exe.end(), block.begin(), block.end());
        const auto trailer = Qva::ArchiveWriter::linkedDataTrailer(3, std::uint32_t(block.size()));
        exe.insert(exe.end(), trailer.begin(), trailer.end());
        dir.write("game", exe);

        // The working directory is switched before the loader is created. The file manager is
        // given the runtime path of "game" as its executable and the folder as its root.
        cwd = std::make_unique<QvTest::ScopedCwd>(dir.at());
        loader = createVideoLoader(QvIO::createFileManager(dir.runtime("game"), dir.runtime()));
    }

    std::shared_ptr<IVideoData> load(const std::u16string& path) {
        return loader->load(std::make_shared<PathFileData>(path));
    }

    // Members are destroyed in reverse order: the loader first, then cwd (restoring the working
    // directory), and only then the temporary folder.
    QvTest::TempDir dir;
    std::unique_ptr<QvTest::ScopedCwd> cwd;
    std::shared_ptr<IVideoLoader> loader;
};

TEST_F(GstVideoPlayerTest, OpensFromFolderArchiveAndDataBlock) {
    for (const char16_t* path : {u"clip.ogv", u"clip.webm", u"movies\\inside.webm", u"linked.ogv"}) {
        // Each char16_t is narrowed to char for the trace, which reads correctly only for ASCII
        // paths like these.
        SCOPED_TRACE(std::string(path, path + std::char_traits<char16_t>::length(path)));
        auto data = load(path);
        ASSERT_TRUE(data) << QvIO::utf16ToUtf8(loader->getLastError());
        EXPECT_TRUE(loader->getLastError().empty());
        EXPECT_EQ(data->getWidth(), 64);
        EXPECT_EQ(data->getHeight(), 48);
        EXPECT_NEAR(data->getLength(), 2.0, 0.15);
        EXPECT_EQ(data->getCursor(), 0.0f);
        EXPECT_FALSE(data->isPlaying());
        EXPECT_FALSE(data->isPaused());
        // The first frame is decoded before the video is handed out; the ball shows on it.
        ASSERT_TRUE(data->lockFrame());
        const auto frame = frameOf(*data);
        // The frame fails this check only if every one of its bytes is zero, so a black or empty
        // buffer is caught.
        EXPECT_NE(std::count(frame.begin(), frame.end(), 0), std::ptrdiff_t(frame.size()));
        EXPECT_EQ(frame[3], 255); // opaque
    }
}

TEST_F(GstVideoPlayerTest, RunsOnThePipelineClockWhateverTheProgramDoes) {
    auto data = load(u"clip.webm");
    ASSERT_TRUE(data);
    // Takes the first frame before playing, so later frames can be checked against it.
    ASSERT_TRUE(data->lockFrame());
    const auto first = frameOf(*data);
    ASSERT_TRUE(data->play());
    EXPECT_TRUE(data->isPlaying());
    // A program that takes no frame for a while finds the video moved on, not held back.
    pauseFor(600);
    // After 600 ms with no frame taken, the cursor must be past 0.3 s. This shows that the
    // position follows the pipeline's clock rather than the frames consumed.
    EXPECT_GT(data->getCursor(), 0.3f);
    ASSERT_TRUE(eventually([&] { return data->lockFrame(); }));
    EXPECT_NE(frameOf(*data), first);
    EXPECT_FALSE(data->lockFrame()); // nothing newer right after taking the newest
}

TEST_F(GstVideoPlayerTest, SeekPauseRestartAndStop) {
    auto data = load(u"clip.ogv");
    ASSERT_TRUE(data);
    const float length = data->getLength();
    // A cursor equal to the length is refused, as is a negative one, so valid positions run from 0
    // up to but not including the length.
    EXPECT_FALSE(data->setCursor(length));
    EXPECT_FALSE(data->setCursor(-1.0f));
    ASSERT_TRUE(data->setCursor(1.0f));
    EXPECT_NEAR(data->getCursor(), 1.0, 0.05);

    ASSERT_TRUE(data->play());
    // Playing starts asynchronously, so the cursor is polled instead of being read once.
    ASSERT_TRUE(eventually([&] { return data->getCursor() > 1.2f; }));
    ASSERT_TRUE(data->pause());
    EXPECT_TRUE(data->isPaused());
    // isPaused reports the pause at once, while isPlaying turns false only once the pipeline has
    // changed state, hence the poll.
    EXPECT_TRUE(eventually([&] { return !data->isPlaying(); }));
    const float held = data->getCursor();
    pauseFor(300);
    EXPECT_NEAR(data->getCursor(), held, 0.01);

    ASSERT_TRUE(data->restart());
    EXPECT_TRUE(data->isPaused());
    EXPECT_TRUE(eventually([&] { return data->getCursor() > held + 0.1f; }));
    // stop clears both flags and puts the cursor back to 0.
    ASSERT_TRUE(data->stop());
    EXPECT_FALSE(data->isPlaying());
    EXPECT_FALSE(data->isPaused());
    EXPECT_EQ(data->getCursor(), 0.0f);
}

TEST_F(GstVideoPlayerTest, PlayStopsAtTheEndAndLoopStartsAgain) {
    NullEngine engine;
    auto data = load(u"clip.webm");
    ASSERT_TRUE(data);
    Video video(data, engine.createTexture(64, 48, FORMAT_ARGB));

    ASSERT_TRUE(video.play());
    // onFrameStart is called on every poll, and the end of the clip is seen through the Video's
    // own state. Afterwards the Video's cursor is expected back at 0.
    EXPECT_TRUE(eventually([&] {
        video.onFrameStart();
        return !video.isPlaying();
    }));
    EXPECT_EQ(video.getCursor(), 0.0f);

    ASSERT_TRUE(video.loop());
    float latest = 0.0f;
    bool wrapped = false;
    EXPECT_TRUE(eventually([&] {
        video.onFrameStart();
        const float cursor = video.getCursor();
        // A wrap counts only as a drop from beyond 1.5 s to below 1.0 s between two polls. For
        // example, 1.9 followed by 0.1 counts, while the small steps of normal playback never do.
        wrapped = latest > 1.5f && cursor < 1.0f;
        latest = cursor;
        return wrapped;
    }));
    EXPECT_TRUE(video.isPlaying());
    EXPECT_TRUE(video.isLooped());
}

TEST_F(GstVideoPlayerTest, VideoWithSoundPlaysToTheEnd) {
    auto data = load(u"sound.ogv");
    ASSERT_TRUE(data) << QvIO::utf16ToUtf8(loader->getLastError());
    EXPECT_EQ(data->getWidth(), 32);
    ASSERT_TRUE(data->setVolume(0.5f));
    EXPECT_FLOAT_EQ(data->getVolume(), 0.5f);
    ASSERT_TRUE(data->play());
    // Unlike the Video cases, the data's own cursor is expected to reach getLength when the clip
    // ends.
    EXPECT_TRUE(eventually([&] { return data->getCursor() >= data->getLength(); }));
}

TEST_F(GstVideoPlayerTest, FramesArriveUprightAndUnsheared) {
    auto data = load(u"bars.ogv");
    ASSERT_TRUE(data);
    // Each row is 350 × 4 = 1400 bytes. A frame that is misread by rows or upside down would
    // differ from the reference bytes in bars.bgra by far more than 2.
    ASSERT_EQ(data->getWidth(), 350);
    ASSERT_EQ(data->getHeight(), 24);
    ASSERT_TRUE(data->lockFrame());
    const auto expected = VideoFiles::get().bytes("bars.bgra");
    // Checks that the reference holds at least one full frame, so that expected[i] stays in range
    // for every byte of the frame.
    ASSERT_GE(expected.size(), 350u * 24 * 4);
    int worst = 0;
    const auto frame = frameOf(*data);
    // The byte difference is taken as int, so std::abs sees negative values. A tolerance of 2
    // allows for small rounding in colour conversion.
    for (std::size_t i = 0; i < frame.size(); ++i) worst = std::max(worst, std::abs(frame[i] - expected[i]));
    EXPECT_LE(worst, 2);
}

TEST_F(GstVideoPlayerTest, PictureThatChangesSizeIsScaledIntoTheFirstSize) {
    // A second of red, then a second of colour bars (grey on the left, blue on the right of
    // the top row) at another size. Every pixel of the later frames comes from the bars: none
    // is cut off (a larger picture) and none is left over from the red one (a smaller one).
    struct Case {
        const char16_t* path;
        std::uint16_t width, height;
    };
    // grow.ogv starts at 64 × 48 and shrink.ogv at 320 × 240. The reported size must be that of
    // the first picture even after the picture changes.
    for (const Case& c : {Case{u"grow.ogv", 64, 48}, Case{u"shrink.ogv", 320, 240}}) {
        SCOPED_TRACE(QvIO::utf16ToUtf8(c.path));
        auto data = load(c.path);
        ASSERT_TRUE(data) << QvIO::utf16ToUtf8(loader->getLastError());
        ASSERT_EQ(data->getWidth(), c.width);
        ASSERT_EQ(data->getHeight(), c.height);
        const auto pixel = [&](std::uint32_t x, std::uint32_t y) { return data->pixelAt(x, y); };
        // Reads the pixel as blue, green, red in bytes 0, 1 and 2, so red means p[2] is high while
        // the other two are low.
        const auto red = [](const std::uint8_t* p) { return p[2] > 200 && p[1] < 60 && p[0] < 60; };
        ASSERT_TRUE(data->lockFrame());
        // Samples sit one pixel in from the edges (x = 1 and width − 2, for example 62 for a width
        // of 64).
        ASSERT_TRUE(red(pixel(1, 1)) && red(pixel(c.width - 2, 1)));
        ASSERT_TRUE(data->play());
        // Ends once a new frame is taken whose top-left pixel is no longer red, meaning a frame
        // from the second picture has arrived.
        EXPECT_TRUE(eventually([&] { return data->lockFrame() && !red(pixel(1, 1)); }));
        const std::uint8_t* left = pixel(1, 1);
        const std::uint8_t* right = pixel(c.width - 2, 1);
        const std::uint8_t* corner = pixel(c.width - 2, c.height - 2);
        EXPECT_TRUE(left[0] > 150 && left[1] > 150 && left[2] > 150) << "grey bar at the left";
        EXPECT_TRUE(right[0] > 150 && right[1] < 60 && right[2] < 60) << "blue bar at the right";
        EXPECT_FALSE(red(corner)) << "nothing left of the first picture";
    }
}

// Every refusal must leave a non-empty reason in getLastError. A null file is refused as well.
TEST_F(GstVideoPlayerTest, BrokenFilesFailWithAReason) {
    for (const char16_t* path :
         {u"missing.ogv", u"empty.ogv", u"garbage.ogv", u"truncated.ogv", u"half.ogv", u"tone.ogg"}) {
        SCOPED_TRACE(std::string(path, path + std::char_traits<char16_t>::length(path)));
        EXPECT_FALSE(load(path));
        EXPECT_FALSE(loader->getLastError().empty());
    }
    EXPECT_FALSE(loader->load(nullptr));
}

TEST_F(GstVideoPlayerTest, FileCutShortPlaysThePartBeforeTheCut) {
    NullEngine engine;
    auto data = load(u"most.ogv");
    ASSERT_TRUE(data) << QvIO::utf16ToUtf8(loader->getLastError());
    // The cut-short file reports a length above 0 but below the full 2 s of the clip.
    EXPECT_GT(data->getLength(), 0.0f);
    EXPECT_LT(data->getLength(), 2.0f);
    Video video(data, engine.createTexture(64, 48, FORMAT_ARGB));
    ASSERT_TRUE(video.play());
    float latest = 0.0f;
    EXPECT_TRUE(eventually([&] {
        video.onFrameStart();
        // Keeps the largest cursor seen, because the Video's cursor returns to 0 once playback
        // ends.
        latest = std::max(latest, video.getCursor());
        return !video.isPlaying();
    }));
    EXPECT_GT(latest, 0.0f) << "it played";
}

TEST_F(GstVideoPlayerTest, DamagedVideoEndsInsteadOfHanging) {
    NullEngine engine;
    auto data = load(u"damaged.ogv");
    if (!data) return; // refused up front: as good
    // The texture is sized from the data itself, since this file's dimensions are not fixed by the
    // test.
    Video video(data, engine.createTexture(data->getWidth(), data->getHeight(), FORMAT_ARGB));
    ASSERT_TRUE(video.play());
    // Allows 20 s instead of the default 10 for the damaged file to end playback.
    EXPECT_TRUE(eventually(
        [&] {
            video.onFrameStart();
            return !video.isPlaying();
        },
        20.0));
}

TEST_F(GstVideoPlayerTest, ReleasedWhilePlaying) {
    std::vector<std::shared_ptr<IVideoData>> playing;
    for (const char16_t* path : {u"clip.ogv", u"clip.webm", u"sound.ogv"}) {
        playing.push_back(load(path));
        ASSERT_TRUE(playing.back());
        // Only loop is called on each player, so all three are released while looping.
        ASSERT_TRUE(playing.back()->loop());
    }
    pauseFor(200);
    // Dropping the vector releases every player while it is still running.
    playing.clear();
    // The loader still works afterwards.
    EXPECT_TRUE(load(u"clip.ogv"));
}

} // namespace QvGraphicsTest
