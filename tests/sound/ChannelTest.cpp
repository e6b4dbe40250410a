// A sound's channel and a group's mixed channel: ranges, the factors handed to the voice, and
// a channel whose voice has stopped (released, still answering).
#include <gtest/gtest.h>

#include "sound/Channel.h"
#include "sound/MixedChannel.h"
#include "SoundModelSupport.h"

using namespace QvTest;
using QvSound::Channel;
using QvSound::MixedChannel;

namespace {

// Fixture for one playing sound: a recording engine, a buffer made from tone data, and a Channel
// built over that buffer with the given parent volume and speed, after which the buffer is started
// at frame 0. voice() reads the engine's first voice, so the tests check what the channel actually
// handed to the voice, not only what it reports about itself.
struct Playing {
    std::shared_ptr<RecordingEngine> engine = std::make_shared<RecordingEngine>();
    std::shared_ptr<Channel> channel;
    std::shared_ptr<QvSound::IBuffer> voice() const { return engine->voice(0); }

    // Defaults give parent volume 0.5, parent speed 1 and 800 frames of tone; the later tests
    // change these to isolate one factor at a time.
    explicit Playing(float parentVolume = 0.5f, float parentSpeed = 1.0f, std::uint32_t frames = 800)
    {
        auto buffer = engine->createBuffer(toneData(frames));
        channel = std::make_shared<Channel>(buffer, parentVolume, parentSpeed);
        buffer->play(0);
    }
};

} // namespace

TEST(Channel, HandsItsFactorTimesTheParentsToTheVoice)
{
    // Worked numbers: the voice starts at 0.5 × 1 = 0.5 and 0.8 × 1 = 0.8. setVolume(0.5) gives
    // 0.5 × 0.5 = 0.25, and setSpeed(2) gives 0.8 × 2 = 1.6. The new parents give 1 × 0.5 = 0.5
    // and 0.5 × 2 = 1.0, while the channel's own getters still return its own factors.
    Playing p(0.5f, 0.8f);
    EXPECT_FLOAT_EQ(p.voice()->getVolume(), 0.5f);
    EXPECT_FLOAT_EQ(p.voice()->getSpeed(), 0.8f);
    EXPECT_TRUE(p.channel->setVolume(0.5f));
    EXPECT_FLOAT_EQ(p.voice()->getVolume(), 0.25f);
    EXPECT_TRUE(p.channel->setSpeed(2.0f));
    EXPECT_FLOAT_EQ(p.voice()->getSpeed(), 1.6f);
    p.channel->setParentVolume(1.0f);
    p.channel->setParentSpeed(0.5f);
    EXPECT_FLOAT_EQ(p.voice()->getVolume(), 0.5f);
    EXPECT_FLOAT_EQ(p.voice()->getSpeed(), 1.0f);
    EXPECT_FLOAT_EQ(p.channel->getVolume(), 0.5f);
    EXPECT_FLOAT_EQ(p.channel->getSpeed(), 2.0f);
}

TEST(Channel, RefusesValuesOutsideItsRangesWithoutChange)
{
    struct Case {
        bool volume;
        float value;
        bool accepted;
    };
    // Volume accepts 0 to 1 inclusive and speed accepts 0.5 to 2 inclusive; NaN is refused for
    // both. A refused call must leave the earlier 0.7 or 1.5 on both the channel and the voice.
    const Case cases[] = {
        {true, 0.0f, true}, {true, 1.0f, true}, {true, -0.1f, false}, {true, 1.01f, false}, {true, NAN, false},
        {false, 0.5f, true}, {false, 2.0f, true}, {false, 0.4f, false}, {false, 2.01f, false}, {false, NAN, false},
    };
    for (const Case& c : cases) {
        // A fresh channel for each case, with neutral parents, so the voice's value equals the
        // channel's factor.
        Playing p(1.0f, 1.0f);
        p.channel->setVolume(0.7f);
        p.channel->setSpeed(1.5f);
        const bool result = c.volume ? p.channel->setVolume(c.value) : p.channel->setSpeed(c.value);
        EXPECT_EQ(result, c.accepted) << (c.volume ? "volume " : "speed ") << c.value;
        const float expected = c.accepted ? c.value : (c.volume ? 0.7f : 1.5f);
        EXPECT_FLOAT_EQ(c.volume ? p.channel->getVolume() : p.channel->getSpeed(), expected);
        EXPECT_FLOAT_EQ(c.volume ? p.voice()->getVolume() : p.voice()->getSpeed(), expected);
    }
}

TEST(Channel, SpeedProductBeyondTheVoiceRangeLeavesTheVoiceAsItWas)
{
    // Parent speed 2 times 1.5 is 3. The call reports false and the voice keeps 2.0, yet the
    // channel still records 1.5 as its own factor.
    Playing p(1.0f, 2.0f);
    EXPECT_FALSE(p.channel->setSpeed(1.5f)); // 3.0 is more than a voice plays
    EXPECT_FLOAT_EQ(p.voice()->getSpeed(), 2.0f);
    EXPECT_FLOAT_EQ(p.channel->getSpeed(), 1.5f);
}

TEST(Channel, ThatPlayedToTheEndIsReleasedAndStillAnswers)
{
    // 100 frames of tone rendered for 400 frames, so the voice reaches its end before any of the
    // checks below.
    Playing p(1.0f, 1.0f, 100);
    ASSERT_TRUE(p.channel->setVolume(0.3f));
    p.engine->render(400);
    EXPECT_TRUE(p.channel->isInvalid());
    EXPECT_EQ(p.voice(), nullptr) << "the voice is let go once it is found stopped";
    EXPECT_FALSE(p.channel->isPlaying());
    EXPECT_FALSE(p.channel->isPaused());
    EXPECT_FALSE(p.channel->setVolume(0.5f));
    EXPECT_FALSE(p.channel->setSpeed(1.0f));
    EXPECT_FALSE(p.channel->stop());
    EXPECT_FALSE(p.channel->pause());
    EXPECT_FALSE(p.channel->restart());
    // The last accepted volume stays readable after the channel has been released.
    EXPECT_FLOAT_EQ(p.channel->getVolume(), 0.3f);
}

TEST(Channel, PausedIsValidAndStoppedIsInvalidForGood)
{
    // A paused channel still counts as playing and as valid. Only stop() invalidates it, and
    // restart() cannot bring it back afterwards.
    Playing p;
    EXPECT_TRUE(p.channel->pause());
    EXPECT_FALSE(p.channel->isInvalid());
    EXPECT_TRUE(p.channel->isPaused());
    EXPECT_TRUE(p.channel->isPlaying());
    EXPECT_TRUE(p.channel->restart());
    EXPECT_FALSE(p.channel->isPaused());
    EXPECT_TRUE(p.channel->stop());
    EXPECT_TRUE(p.channel->isInvalid());
    EXPECT_FALSE(p.channel->restart());
}

TEST(MixedChannel, DrivesEveryMemberAndTakesSpeedsUpToOne)
{
    // Both members keep the default parent volume of 0.5. A mixed channel with no members counts
    // as invalid, and adding null is refused.
    Playing a, b;
    MixedChannel mixed;
    EXPECT_TRUE(mixed.isInvalid());
    EXPECT_FALSE(mixed.add(nullptr));
    ASSERT_TRUE(mixed.add(a.channel));
    ASSERT_TRUE(mixed.add(b.channel));
    EXPECT_EQ(mixed.count(), 2u);

    EXPECT_FALSE(mixed.setSpeed(1.5f));
    EXPECT_TRUE(mixed.setSpeed(0.75f));
    EXPECT_FLOAT_EQ(a.channel->getSpeed(), 0.75f);
    EXPECT_FLOAT_EQ(b.channel->getSpeed(), 0.75f);
    EXPECT_FALSE(mixed.setVolume(1.5f));
    EXPECT_TRUE(mixed.setVolume(0.5f));
    EXPECT_FLOAT_EQ(b.channel->getVolume(), 0.5f);
    EXPECT_FLOAT_EQ(mixed.getVolume(), 0.5f);

    EXPECT_TRUE(mixed.pause());
    EXPECT_TRUE(a.channel->isPaused() && b.channel->isPaused());
    EXPECT_TRUE(mixed.restart());
    // A member stopped directly, not through the mix: the mix stays valid and playing while the
    // other member plays.
    EXPECT_TRUE(a.channel->stop());
    EXPECT_FALSE(mixed.isInvalid()) << "one member still plays";
    EXPECT_TRUE(mixed.isPlaying());
    EXPECT_TRUE(mixed.stop());
    EXPECT_TRUE(mixed.isInvalid());

    // Index 2 is out of range for two members. Removing the same channel twice succeeds once only.
    EXPECT_FALSE(mixed.removeAt(2));
    EXPECT_TRUE(mixed.remove(a.channel));
    EXPECT_FALSE(mixed.remove(a.channel));
    EXPECT_TRUE(mixed.removeAt(0));
    EXPECT_TRUE(mixed.clear());
    EXPECT_EQ(mixed.count(), 0u);
}
