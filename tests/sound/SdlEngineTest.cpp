// The engine on a real SDL audio device: with SDL's disk driver the mixed output is read
// back from the file it writes; with the dummy driver the audio thread runs against the
// script thread (the ThreadSanitizer run covers these).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "sound/WavSoundLoader.h"
#include "sound/sdl/DeviceCloser.h"
#include "sound/sdl/SdlEngine.h"
#include "SoundTestSupport.h"

using namespace QvTest;
using QvSound::IBuffer;
using QvSound::Sdl::SdlEngine;
using QvSound::Sdl::waitForClosedDevices;

namespace {

class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name)
    {
        const char* old = std::getenv(name);
        had_ = old != nullptr;
        old_ = old ? old : "";
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv()
    {
        if (had_)
            setenv(name_, old_.c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    bool had_;
    std::string old_;
};

std::shared_ptr<QvSound::ISoundData> wav(const Bytes& pcm, std::uint32_t rate)
{
    WavFormat f;
    f.rate = rate;
    return QvSound::WavSoundLoader().load(fileData(makeWav(f, pcm)));
}

// Waits for the voice to end by itself; the limit only guards against a hang.
void waitUntilStopped(IBuffer& buffer)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (buffer.isPlaying() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

// Opens the disk driver into a file of the test's own; the file holds what was mixed once
// the engine is gone.
class DiskDevice {
public:
    DiskDevice()
        : path_(std::filesystem::temp_directory_path() / ("qv_sound_disk_" + std::to_string(getpid()) + ".raw")),
          driver_("SDL_AUDIODRIVER", "disk"), file_("SDL_DISKAUDIOFILE", path_.string())
    {
        engine = SdlEngine::open();
    }
    ~DiskDevice()
    {
        std::error_code ec;
        std::filesystem::remove(path_, ec);
    }

    // Closes the device and returns the left channel of everything it wrote.
    std::vector<float> finish()
    {
        const bool isFloat = engine->isFloatOutput();
        engine.reset();
        // The device closes on its own thread; the file is complete once it has.
        waitForClosedDevices();
        std::ifstream in(path_, std::ios::binary);
        const Bytes raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<float> left;
        const std::size_t frameBytes = isFloat ? 8 : 4;
        for (std::size_t at = 0; at + frameBytes <= raw.size(); at += frameBytes) {
            if (isFloat)
                left.push_back(std::bit_cast<float>(static_cast<std::uint32_t>(raw[at] | raw[at + 1] << 8 | raw[at + 2] << 16 |
                                                                             static_cast<std::uint32_t>(raw[at + 3]) << 24)));
            else
                left.push_back(sampleAt(raw, at / 2) / 32768.0f);
        }
        return left;
    }

    std::shared_ptr<SdlEngine> engine;

private:
    std::filesystem::path path_;
    ScopedEnv driver_;
    ScopedEnv file_;
};

std::size_t firstSound(const std::vector<float>& left)
{
    std::size_t i = 0;
    while (i < left.size() && left[i] == 0.0f)
        ++i;
    return i;
}

} // namespace

TEST(SdlEngine, LoopPlaysExactlyItsFramesOnTheDevice)
{
    DiskDevice device;
    ASSERT_TRUE(device.engine) << "SDL's disk audio driver did not open";
    const std::uint32_t rate = device.engine->getDeviceRate();
    auto buffer = device.engine->createBuffer(wav(rampPcm16(3000, 2), rate));
    ASSERT_TRUE(buffer);
    ASSERT_TRUE(buffer->loop(500, 2, 2000));
    waitUntilStopped(*buffer);
    ASSERT_FALSE(buffer->isPlaying());

    const std::vector<float> left = device.finish();
    std::vector<int> expected;
    for (int i = 500; i < 3000; ++i)
        expected.push_back(i);
    for (int round = 0; round < 2; ++round)
        for (int i = 2000; i < 3000; ++i)
            expected.push_back(i);
    const std::size_t start = firstSound(left);
    ASSERT_GE(left.size(), start + expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        ASSERT_EQ(std::lrint(left[start + i] * 32768.0f), expected[i]) << "output frame " << i;
    for (std::size_t i = start + expected.size(); i < left.size(); ++i)
        ASSERT_EQ(left[i], 0.0f) << "nothing after the last loop, frame " << i - start;
}

TEST(SdlEngine, VolumeAndDoubleSpeedOnTheDevice)
{
    DiskDevice device;
    ASSERT_TRUE(device.engine) << "SDL's disk audio driver did not open";
    const std::uint32_t rate = device.engine->getDeviceRate();
    auto buffer = device.engine->createBuffer(wav(Bytes(4 * 4000, 0x20), rate)); // constant 0x2020
    ASSERT_TRUE(buffer->setVolume(0.5f));
    ASSERT_TRUE(buffer->setSpeed(2.0f));
    ASSERT_TRUE(buffer->play(0));
    waitUntilStopped(*buffer);

    const std::vector<float> left = device.finish();
    const std::size_t start = firstSound(left);
    std::size_t end = start;
    while (end < left.size() && left[end] != 0.0f)
        ++end;
    EXPECT_NEAR(static_cast<double>(end - start), 2000.0, 2.0) << "double speed halves the duration";
    ASSERT_GT(end, start + 1000);
    EXPECT_FLOAT_EQ(left[start + 1000], 0.5f * 0x2020 / 32768.0f);
}

TEST(SdlEngine, ScriptThreadAndAudioThreadShareVoicesSafely)
{
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    auto engine = SdlEngine::open();
    ASSERT_TRUE(engine);
    auto data = wav(sinePcm16(4800, 2, 48000, 440.0, 0.3), 48000);
    std::vector<std::shared_ptr<IBuffer>> buffers;
    for (int i = 0; i < 8; ++i)
        buffers.push_back(engine->createBuffer(data->clone()));
    for (int round = 0; round < 200; ++round) {
        auto& b = buffers[static_cast<std::size_t>(round) % buffers.size()];
        switch (round % 7) {
        case 0: b->play(static_cast<std::uint32_t>(round * 10)); break;
        case 1: b->loop(0, round % 3, 100); break;
        case 2: b->setSpeed(0.5f + static_cast<float>(round % 4) * 0.5f); break;
        case 3: b->seek(static_cast<std::uint32_t>(round)); break;
        case 4: b->pause(); break;
        case 5: b->restart(); break;
        case 6: b->setVolume(0.5f); break;
        }
        b->tell();
        b->isPlaying();
        if (round % 20 == 0) {
            buffers.erase(buffers.begin()); // destroyed while the device may be mixing it
            buffers.push_back(engine->createBuffer(data->clone()));
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    for (auto& b : buffers)
        EXPECT_TRUE(b->stop());
    engine.reset(); // the device goes while buffers still exist
    for (auto& b : buffers)
        EXPECT_FALSE(b->play(0));
}
