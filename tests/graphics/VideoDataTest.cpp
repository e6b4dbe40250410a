// VideoData over a fake player: transport flags, the volume scale, cursor range and the
// frame buffer layout.
#include "graphics/VideoData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "FakeVideoPlayer.h"

namespace QvGraphicsTest {

using QvGraphics::VideoData;

// The fake player decodes 4 x 2 frames at 32 bits per pixel and exposes its state (running,
// position, gain, duration, refuse) to the tests.
class VideoDataTest : public ::testing::Test {
protected:
    std::shared_ptr<FakeVideoPlayer> player = std::make_shared<FakeVideoPlayer>();
    VideoData data{player};
};

TEST_F(VideoDataTest, FreshDataIsStoppedAtZeroAtFullVolume) {
    EXPECT_FALSE(data.isPlaying());
    EXPECT_FALSE(data.isPaused());
    EXPECT_FALSE(data.isLooped());
    EXPECT_EQ(data.getCursor(), 0.0f);
    EXPECT_EQ(data.getVolume(), 1.0f);
    EXPECT_EQ(data.getWidth(), 4);
    EXPECT_EQ(data.getHeight(), 2);
    EXPECT_EQ(data.getBitsPerPixel(), 32u);
}

TEST_F(VideoDataTest, TransportFlags) {
    // restart only resumes a paused video; here it fails and the player is not started.
    EXPECT_FALSE(data.restart()); // nothing was paused
    EXPECT_FALSE(player->running);

    ASSERT_TRUE(data.loop());
    EXPECT_TRUE(data.isPlaying());
    EXPECT_TRUE(data.isLooped());
    ASSERT_TRUE(data.play()); // play after loop no longer loops
    EXPECT_FALSE(data.isLooped());

    ASSERT_TRUE(data.loop());
    ASSERT_TRUE(data.pause());
    EXPECT_TRUE(data.isPaused());
    EXPECT_FALSE(data.isPlaying());
    // isLooped reports true only while the video plays, so pausing hides the loop.
    EXPECT_FALSE(data.isLooped()); // only a playing video loops

    ASSERT_TRUE(data.restart());
    EXPECT_TRUE(data.isPlaying());
    // restart brings back the loop flag, and the paused flag stays set until stop.
    EXPECT_TRUE(data.isLooped()); // looped as before
    EXPECT_TRUE(data.isPaused()); // cleared only by stop

    player->position = 1.25;
    ASSERT_TRUE(data.stop());
    EXPECT_FALSE(data.isPlaying());
    EXPECT_FALSE(data.isPaused());
    // stop returns the cursor to 0 even though the player had moved on to 1.25.
    EXPECT_EQ(data.getCursor(), 0.0f);
    ASSERT_TRUE(data.play());
    EXPECT_FALSE(data.isLooped()); // stop forgot the loop
}

TEST_F(VideoDataTest, RefusalsAreFalseAndStopKeepsFlags) {
    ASSERT_TRUE(data.loop());
    ASSERT_TRUE(data.pause());
    // While the player refuses, every call returns false and the flags and volume keep their
    // earlier values.
    player->refuse = true;
    EXPECT_FALSE(data.play());
    EXPECT_FALSE(data.stop());
    EXPECT_TRUE(data.isPaused());
    EXPECT_FALSE(data.setVolume(0.5f));
    EXPECT_EQ(data.getVolume(), 1.0f);
    EXPECT_FALSE(data.setCursor(1.0f));
}

// Decibels fall linearly with volume, 100 dB per unit: 0.5 gives -50 dB and 0.9 gives -10 dB. Gain
// is 10^(dB/20), zero is mapped to exactly 0, and values outside 0 to 1 or NaN are refused.
TEST_F(VideoDataTest, VolumeIsLinearInDecibels) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float volume;
        bool accepted;
        float reported;
        double gain;
    } cases[] = {
        {1.0f, true, 1.0f, 1.0},
        {0.5f, true, 0.5f, std::pow(10.0, -2.5)}, // -50 dB
        {0.9f, true, 0.9f, std::pow(10.0, -0.5)}, // -10 dB
        {0.0f, true, 0.0f, 0.0},                  // silent, not merely quiet
        {1.5f, false, 0.0f, 0.0},
        {-0.1f, false, 0.0f, 0.0},
        {nan, false, 0.0f, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.volume);
        // The gain is reset to 1 first, so each refusal can be checked against a known volume and
        // gain.
        ASSERT_TRUE(data.setVolume(1.0f));
        EXPECT_EQ(data.setVolume(c.volume), c.accepted);
        if (!c.accepted) {
            EXPECT_EQ(data.getVolume(), 1.0f);
            EXPECT_EQ(player->gain, 1.0);
            continue;
        }
        EXPECT_NEAR(data.getVolume(), c.reported, 1e-4);
        EXPECT_NEAR(player->gain, c.gain, 1e-9);
    }
}

TEST_F(VideoDataTest, CursorStaysInsideTheVideo) {
    player->duration = 3.0;
    // Only cursors in [0, length) are accepted, so the length itself, negatives and NaN are
    // refused.
    EXPECT_FALSE(data.setCursor(3.0f)); // the length itself is past the last frame
    EXPECT_FALSE(data.setCursor(-1.0f));
    EXPECT_FALSE(data.setCursor(std::numeric_limits<float>::quiet_NaN()));
    ASSERT_TRUE(data.setCursor(1.5f));
    EXPECT_EQ(data.getCursor(), 1.5f);
    ASSERT_TRUE(data.setCursor(0.0f));
    EXPECT_EQ(data.getCursor(), 0.0f);
    EXPECT_EQ(data.getLength(), 3.0f);
}

TEST_F(VideoDataTest, FrameBufferRowsAreTopDown) {
    // lockFrame succeeds only when a frame newer than the last locked one has been decoded; before
    // any frame, getBits is null.
    EXPECT_FALSE(data.lockFrame()); // nothing decoded yet
    EXPECT_EQ(data.getBits(), nullptr);
    player->decode(7);
    ASSERT_TRUE(data.lockFrame());
    EXPECT_TRUE(data.unlockFrame());
    EXPECT_FALSE(data.lockFrame()); // no newer frame
    std::uint8_t* bits = data.getBits();
    ASSERT_NE(bits, nullptr);
    EXPECT_EQ(bits[0], 7);
    // Rows run top down with 4 bytes per pixel: row 1 starts 16 bytes in, and pixel (3, 1) sits at
    // (4 + 3) * 4 = 28.
    EXPECT_EQ(data.rowAt(1), bits + 4 * 4);
    EXPECT_EQ(data.pixelAt(3, 1), bits + (4 + 3) * 4);
}

} // namespace QvGraphicsTest
