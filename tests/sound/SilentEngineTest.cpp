// The engine without a device: voices advance with the clock and end on time.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "sound/SilentEngine.h"
#include "sound/WavSoundLoader.h"
#include "SoundTestSupport.h"

using namespace QvTest;
using QvSound::Core::SilentEngine;

namespace {

std::shared_ptr<QvSound::ISoundData> oneSecond(std::uint32_t rate)
{
    WavFormat f;
    f.rate = rate;
    return QvSound::WavSoundLoader().load(fileData(makeWav(f, rampPcm16(rate, 2))));
}

} // namespace

TEST(SilentEngine, VoicesAdvanceWithTheClockAndEndOnTime)
{
    std::uint64_t now = 5'000'000; // microseconds
    SilentEngine engine(8000, [&] { return now; });
    auto buffer = engine.createBuffer(oneSecond(8000));
    ASSERT_TRUE(buffer);
    now += 3'000'000; // time passes before play: nothing moves
    ASSERT_TRUE(buffer->play(0));
    EXPECT_EQ(buffer->tell(), 0u);

    now += 250'000;
    EXPECT_TRUE(buffer->isPlaying());
    EXPECT_NEAR(buffer->tell(), 2000.0, 1024.0) << "pulled a little ahead, never far";

    ASSERT_TRUE(buffer->pause());
    const std::uint32_t held = buffer->tell();
    now += 10'000'000;
    EXPECT_EQ(buffer->tell(), held);
    EXPECT_TRUE(buffer->isPlaying());
    ASSERT_TRUE(buffer->restart());

    // The remaining 0.75 s now takes 0.375 s, plus a little for the glide to the new speed
    // over the first pass (1024 frames here).
    ASSERT_TRUE(buffer->setSpeed(2.0f));
    now += 350'000;
    EXPECT_TRUE(buffer->isPlaying());
    now += 100'000;
    EXPECT_FALSE(buffer->isPlaying()) << "ended on time";
}

TEST(SilentEngine, TheFactoryFallsBackToItWithoutADevice)
{
    const char* previous = std::getenv("SDL_AUDIODRIVER");
    const std::string saved = previous ? previous : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    auto engine = QvSound::createEngine();
    if (previous)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
    ASSERT_TRUE(engine) << "a program runs without sound";
    EXPECT_TRUE(std::dynamic_pointer_cast<SilentEngine>(engine));

    WavFormat f;
    f.rate = 8000;
    auto buffer = engine->createBuffer(QvSound::WavSoundLoader().load(fileData(makeWav(f, rampPcm16(400, 2)))));
    ASSERT_TRUE(buffer->play(0));
    EXPECT_TRUE(buffer->isPlaying());
    // 50 ms of sound; the wait below only guards against a hang.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (buffer->isPlaying() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(buffer->isPlaying());
}
