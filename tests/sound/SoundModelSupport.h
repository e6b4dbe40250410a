// Test support for sounds, channels and groups: an engine over the null mixer that remembers
// every voice it made, so tests see the volume and speed each voice really plays at and
// whether a voice was let go.
#pragma once

#include <memory>
#include <vector>

#include "sound/NullEngine.h"
#include "sound/Sound.h"
#include "sound/WavSoundLoader.h"
#include "SoundTestSupport.h"

namespace QvTest {

class RecordingEngine : public QvSound::IEngine {
public:
    static constexpr std::uint32_t RATE = 8000;

    std::shared_ptr<QvSound::IBuffer> createBuffer(std::shared_ptr<QvSound::ISoundData> data) override
    {
        auto buffer = mixer.createBuffer(std::move(data));
        voices.push_back(buffer);
        return buffer;
    }

    // Mixes frames output frames (the voices move on and end by themselves).
    void render(std::uint32_t frames)
    {
        std::vector<float> out(2 * frames);
        mixer.render(out.data(), frames);
    }

    // The i-th voice made, or null once nothing holds it.
    std::shared_ptr<QvSound::IBuffer> voice(std::size_t i) const { return voices.at(i).lock(); }

    QvSound::Core::NullEngine mixer{RATE};
    std::vector<std::weak_ptr<QvSound::IBuffer>> voices;
};

// A stereo 16-bit sine of `frames` frames at the engine's rate.
inline std::shared_ptr<QvSound::ISoundData> toneData(std::uint32_t frames)
{
    WavFormat f;
    f.rate = RecordingEngine::RATE;
    return QvSound::WavSoundLoader().load(fileData(makeWav(f, sinePcm16(frames, 2, f.rate, 440.0, 0.5))));
}

inline std::shared_ptr<QvSound::Sound> makeSound(const std::shared_ptr<RecordingEngine>& engine,
                                                 std::uint32_t frames = RecordingEngine::RATE)
{
    return std::make_shared<QvSound::Sound>(engine, toneData(frames));
}

} // namespace QvTest
