// Video over a fake player and the null engine: the frame update at each frame start (end of
// the video, the newest frame into the texture), and loadVideo's place among the context's
// callbacks.
#include "graphics/Video.h"

#include <gtest/gtest.h>

#include "FakeVideoPlayer.h"
#include "PathFileData.h"
#include "graphics/Graphics.h"
#include "graphics/IFileLoader.h"
#include "graphics/IVideoLoader.h"
#include "graphics/NullEngine.h"
#include "graphics/VideoData.h"

namespace QvGraphicsTest {

using namespace QvGraphics;

namespace {

// The first byte of every pixel of the texture's frame area, or -1 where they differ.
int textureShade(ITexture& texture, std::uint16_t width, std::uint16_t height) {
    // The texture stays locked while its bytes are read and is unlocked before returning.
    auto buffer = texture.lock();
    // Every byte of each row's first width * 4 bytes is compared with the first byte at (0, 0). A
    // pixel counts as that shade only when all four of its channels match. Bytes beyond the frame
    // width are not looked at.
    const int shade = *buffer->pixelAt(0, 0);
    int result = shade;
    // Once a difference is found, the outer condition skips the remaining rows.
    for (std::uint32_t y = 0; y < height && result >= 0; ++y)
        for (std::uint32_t x = 0; x < width * 4u; ++x)
            if (buffer->rowAt(y)[x] != shade) result = -1;
    texture.unlock();
    return result;
}

} // namespace

class VideoTest : public ::testing::Test {
protected:
    NullEngine engine;
    // The player and the texture are both 5 x 3, so the whole texture is frame area.
    std::shared_ptr<FakeVideoPlayer> player = std::make_shared<FakeVideoPlayer>(5, 3);
    std::shared_ptr<Video> video =
        std::make_shared<Video>(std::make_shared<VideoData>(player), engine.createTexture(5, 3, FORMAT_ARGB));

    int shown() { return textureShade(*video->getTexture(), 5, 3); }
};

TEST_F(VideoTest, CopiesTheNewestFrameWhilePlaying) {
    EXPECT_EQ(video->getWidth(), 5);
    EXPECT_EQ(video->getHeight(), 3);
    player->decode(10);
    // A frame already waits in the player, so nothing but the stopped state keeps it out.
    video->onFrameStart(); // stopped: nothing is copied
    EXPECT_EQ(shown(), 0);

    ASSERT_TRUE(video->play());
    video->onFrameStart();
    EXPECT_EQ(shown(), 10);
    player->decode(20);
    player->decode(30); // the program was slow: only the newest frame is shown
    video->onFrameStart();
    EXPECT_EQ(shown(), 30);
    // The skipped frame 20 was never taken: one take for each frame start that had a newer frame.
    EXPECT_EQ(player->framesTaken, 2);
    video->onFrameStart(); // no newer frame, no copy
    EXPECT_EQ(player->framesTaken, 2);
}

TEST_F(VideoTest, PausedVideoHoldsItsFrame) {
    ASSERT_TRUE(video->play());
    player->decode(10);
    video->onFrameStart();
    // A pause taken after frame 10 was copied keeps 10 on screen, even though 20 has been decoded
    // since.
    ASSERT_TRUE(video->pause());
    player->decode(20);
    video->onFrameStart();
    EXPECT_EQ(shown(), 10);
    // After restart, the frame decoded during the pause is the next one copied.
    ASSERT_TRUE(video->restart());
    video->onFrameStart();
    EXPECT_EQ(shown(), 20);
}

TEST_F(VideoTest, PlayedVideoStopsAtTheEndShowingItsLastFrame) {
    ASSERT_TRUE(video->play());
    player->decode(10);
    video->onFrameStart();
    player->decode(20);
    player->decode(30); // the last frame, decoded while the program was busy
    // A position equal to the duration counts as the end.
    player->position = player->duration;
    video->onFrameStart();
    EXPECT_FALSE(video->isPlaying());
    // Reaching the end rewinds the cursor to zero as well as stopping.
    EXPECT_EQ(video->getCursor(), 0.0f);
    EXPECT_EQ(shown(), 30);
    player->decode(40); // what the player shows after rewinding
    video->onFrameStart();
    // The frame decoded after the rewind stays out because the video is stopped.
    EXPECT_EQ(shown(), 30);
}

TEST_F(VideoTest, LoopedVideoStartsAgainFromZero) {
    ASSERT_TRUE(video->loop());
    // Overshooting the end by 0.1 still counts as reaching it; a looped video keeps playing from
    // zero.
    player->position = player->duration + 0.1;
    video->onFrameStart();
    EXPECT_TRUE(video->isPlaying());
    EXPECT_TRUE(video->isLooped());
    EXPECT_EQ(video->getCursor(), 0.0f);
    player->decode(20); // the first frame again
    video->onFrameStart();
    EXPECT_EQ(shown(), 20);
}

TEST_F(VideoTest, UnknownLengthRunsUntilThePlayerEnds) {
    // A duration of 0 stands for an unknown length. Position 4.0 therefore does not end the video,
    // and only the player's ended flag does.
    player->duration = 0.0;
    ASSERT_TRUE(video->play());
    player->position = 4.0;
    video->onFrameStart();
    EXPECT_TRUE(video->isPlaying());
    player->ended = true;
    video->onFrameStart();
    EXPECT_FALSE(video->isPlaying());
    EXPECT_FALSE(player->ended); // rewound
}

TEST_F(VideoTest, ContextEndAndDestructionStop) {
    ASSERT_TRUE(video->loop());
    // The context ending stops even a looping video.
    video->onContextEnd();
    EXPECT_FALSE(player->running);
    ASSERT_TRUE(video->play());
    // Destroying the Video stops its player too.
    video.reset();
    EXPECT_FALSE(player->running);
}

TEST(VideoTexture, PaddedTextureGetsOnlyTheFrameArea) {
    // With the last argument true, textures come out larger than asked; the ASSERT below checks
    // the width.
    NullEngine padded(640, 480, "GLSL", true);
    auto player = std::make_shared<FakeVideoPlayer>(5, 3);
    auto texture = padded.createTexture(5, 3, FORMAT_ARGB);
    ASSERT_GT(texture->lock()->getWidth(), 5);
    texture->unlock();
    Video video(std::make_shared<VideoData>(player), texture);
    ASSERT_TRUE(video.play());
    player->decode(9);
    video.onFrameStart();
    auto buffer = texture->lock();
    // (4, 2) is the last pixel of the 5 x 3 frame and gets the frame. (5, 2) to its right and (4,
    // 3) below it are padding and stay 0.
    EXPECT_EQ(*buffer->pixelAt(4, 2), 9);
    EXPECT_EQ(*buffer->pixelAt(5, 2), 0);
    EXPECT_EQ(*buffer->pixelAt(4, 3), 0);
    texture->unlock();
}

namespace {

class PathLoader : public IFileLoader {
public:
    std::shared_ptr<IFileData> load(const std::u16string& path) override {
        // Only missing.ogv fails to load; any other path gets file data.
        return path == u"missing.ogv" ? nullptr : std::make_shared<PathFileData>(path);
    }
};

class FakeVideoLoader : public IVideoLoader {
public:
    std::shared_ptr<IVideoData> load(const std::shared_ptr<IFileData>& data) override {
        // broken.ogv yields no video data. Every other load shares the one 6 x 2 player, which the
        // test drives through videoLoader->player.
        if (data->getPath() == u"broken.ogv") return nullptr;
        return std::make_shared<VideoData>(player);
    }
    const std::u16string& getLastError() const override { return error_; }
    std::shared_ptr<FakeVideoPlayer> player = std::make_shared<FakeVideoPlayer>(6, 2);

private:
    std::u16string error_;
};

} // namespace

TEST(LoadVideo, RefreshesAtFrameStartWhileTheVideoLives) {
    // Without a started context, loadVideo returns null.
    EXPECT_EQ(loadVideo(u"clip.ogv"), nullptr); // no context
    auto videoLoader = std::make_shared<FakeVideoLoader>();
    ASSERT_TRUE(startGraphics(std::make_shared<NullEngine>(), std::make_shared<PathLoader>(), nullptr, videoLoader,
                              nullptr));
    EXPECT_EQ(loadVideo(u"missing.ogv"), nullptr);
    EXPECT_EQ(loadVideo(u"broken.ogv"), nullptr);
    EXPECT_TRUE(loadVideoData(u"clip.ogv"));

    auto video = loadVideo(u"clip.ogv");
    ASSERT_TRUE(video);
    EXPECT_EQ(video->getWidth(), 6);
    EXPECT_EQ(video->getHeight(), 2);
    EXPECT_FALSE(video->isPlaying());
    ASSERT_TRUE(video->play());
    videoLoader->player->decode(42);
    // beginFrame is what carries the frame update to each video the context still holds.
    beginFrame();
    EXPECT_EQ(textureShade(*video->getTexture(), 6, 2), 42);

    // The context holds videos weakly: a released video is stopped and gone.
    video.reset();
    EXPECT_FALSE(videoLoader->player->running);
    videoLoader->player->decode(43);
    beginFrame();
    // Still 1: the released video no longer takes frames at frame start, so frame 43 stays in the
    // player.
    EXPECT_EQ(videoLoader->player->framesTaken, 1);
    // Ends the context so that later tests start without one.
    stopGraphics();
}

} // namespace QvGraphicsTest
