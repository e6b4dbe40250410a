// Sounds: every play a voice of its own, transport over all channels, channels dropped once
// they are found stopped, and what is left when the engine goes.
#include <gtest/gtest.h>

#include "SoundModelSupport.h"

using namespace QvTest;

// Two plays of one sound give two channels and two voices. play(100) starts its voice at frame
// 100.
TEST(Sound, EachPlayIsAnIndependentChannelAndStopEndsThemAll)
{
    auto engine = std::make_shared<RecordingEngine>();
    auto sound = makeSound(engine);
    auto first = sound->play(0);
    auto second = sound->play(100);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_EQ(engine->voices.size(), 2u);
    EXPECT_EQ(engine->voice(1)->tell(), 100u);
    EXPECT_EQ(sound->getChannelCount(), 2u);
    EXPECT_EQ(sound->getLength(), RecordingEngine::RATE);

    // stop invalidates every channel and empties the sound's list.
    EXPECT_TRUE(sound->stop());
    EXPECT_TRUE(first->isInvalid() && second->isInvalid());
    EXPECT_EQ(sound->getChannelCount(), 0u);
    EXPECT_FALSE(sound->isPlaying());
}

// With 1000 frames, a start or loop point of 1000 lies at the end and is refused. Frame 999 is the
// last one a play accepts.
TEST(Sound, PlayOrLoopThatCannotStartGivesNoChannel)
{
    auto engine = std::make_shared<RecordingEngine>();
    auto sound = makeSound(engine, 1000);
    EXPECT_EQ(sound->play(1000), nullptr);
    EXPECT_EQ(sound->loop(0, 0, 1000), nullptr);
    EXPECT_NE(sound->play(999), nullptr);
    EXPECT_EQ(sound->getChannelCount(), 1u);
}

TEST(Sound, ChannelsAreReleasedWhenTheirVoiceEnds)
{
    auto engine = std::make_shared<RecordingEngine>();
    // 400 frames at the engine's own rate of 8000, so rendering 800 frames lets the single play
    // end. The loop with count 0 keeps going.
    auto sound = makeSound(engine, 400);
    auto kept = sound->play(0);
    sound->loop(0, 0, 0); // never ends
    engine->render(800);

    EXPECT_TRUE(sound->isPlaying());
    EXPECT_EQ(sound->getChannelCount(), 1u) << "the finished channel is dropped by the next operation";
    // The engine has released the ended voice even though the test still holds its channel.
    EXPECT_EQ(engine->voice(0), nullptr) << "its voice is gone although the script keeps the channel";
    EXPECT_NE(engine->voice(1), nullptr);
    EXPECT_TRUE(kept->isInvalid());
    // An invalid channel refuses setters and keeps reporting its last volume.
    EXPECT_FALSE(kept->setVolume(0.5f));
    EXPECT_FLOAT_EQ(kept->getVolume(), 1.0f);
}

// 100 channels stay playing while 5000 others are played and stopped. The list must stay at or
// below 2 × 100 + 16 = 216 entries.
TEST(Sound, StoppedChannelsDoNotPileUpWhileOthersPlay)
{
    auto engine = std::make_shared<RecordingEngine>();
    auto sound = makeSound(engine);
    std::vector<std::shared_ptr<QvSound::IChannel>> live;
    for (int i = 0; i < 100; ++i)
        live.push_back(sound->play(0));
    std::size_t most = 0;
    for (int i = 0; i < 5000; ++i) {
        auto channel = sound->play(0);
        ASSERT_TRUE(channel);
        channel->stop();
        most = std::max(most, sound->getChannelCount());
    }
    EXPECT_LE(most, 2 * live.size() + 16) << "stopped channels are swept as the list grows";
    EXPECT_TRUE(sound->isPlaying());
    EXPECT_EQ(sound->getChannelCount(), live.size()) << "an operation of the sound sweeps them all";
}

TEST(Sound, VolumeAndSpeedReachPlayingAndLaterChannels)
{
    auto engine = std::make_shared<RecordingEngine>();
    auto sound = makeSound(engine);
    auto channel = sound->play(0);
    ASSERT_TRUE(channel->setVolume(0.5f));
    EXPECT_TRUE(sound->setVolume(0.8f));
    EXPECT_TRUE(sound->setSpeed(1.5f));
    // The playing voice takes the sound's 0.8 times the channel's 0.5, which is 0.4, and the new
    // speed of 1.5.
    EXPECT_FLOAT_EQ(engine->voice(0)->getVolume(), 0.4f);
    EXPECT_FLOAT_EQ(engine->voice(0)->getSpeed(), 1.5f);
    sound->play(0);
    // A later voice starts from the sound's current volume and speed.
    EXPECT_FLOAT_EQ(engine->voice(1)->getVolume(), 0.8f);
    EXPECT_FLOAT_EQ(engine->voice(1)->getSpeed(), 1.5f);

    // A refused value changes neither the sound's settings nor any voice.
    for (float refused : {-0.5f, 1.5f, NAN})
        EXPECT_FALSE(sound->setVolume(refused)) << refused;
    for (float refused : {-0.5f, 2.5f, NAN})
        EXPECT_FALSE(sound->setSpeed(refused)) << refused;
    EXPECT_FLOAT_EQ(sound->getVolume(), 0.8f);
    EXPECT_FLOAT_EQ(sound->getSpeed(), 1.5f);
    EXPECT_FLOAT_EQ(engine->voice(0)->getVolume(), 0.4f);
}

TEST(Sound, PauseAndRestartEveryChannel)
{
    auto engine = std::make_shared<RecordingEngine>();
    auto sound = makeSound(engine);
    auto a = sound->play(0);
    auto b = sound->play(0);
    EXPECT_FALSE(sound->isPaused());
    EXPECT_TRUE(sound->pause());
    EXPECT_TRUE(a->isPaused() && b->isPaused());
    EXPECT_TRUE(sound->isPaused());
    EXPECT_TRUE(sound->isPlaying());
    // 20000 frames is 2.5 s of this one-second sound at 8000 Hz, yet the paused voices stay.
    engine->render(20000); // a paused voice never ends by itself
    EXPECT_TRUE(sound->restart());
    EXPECT_FALSE(a->isPaused() || b->isPaused());
    // Nothing advanced while paused, so the first voice is still at frame 0.
    EXPECT_EQ(engine->voice(0)->tell(), 0u);
}

TEST(Sound, AfterTheEngineIsGoneNothingPlaysAndChannelsAnswerFalse)
{
    auto engine = std::make_shared<RecordingEngine>();
    auto sound = makeSound(engine);
    auto channel = sound->play(0);
    // The sound does not keep the engine alive: dropping the test's reference ends it, and the
    // channel turns invalid.
    engine.reset();
    EXPECT_TRUE(channel->isInvalid());
    EXPECT_FALSE(channel->isPlaying());
    EXPECT_EQ(sound->play(0), nullptr);
    EXPECT_FALSE(sound->isPlaying());
    // With nothing left to stop, stop still reports success.
    EXPECT_TRUE(sound->stop());
}
