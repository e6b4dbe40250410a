// A voice of the mixer: pulls the frames of each pass from its reader (looping as asked) as
// float, converted from its bytes unless it decodes to float; resamples them for its speed and
// the output rate with libsamplerate, and adds them to the mix at its volume. Volume and speed
// changes glide over one pass so that they do not click.
#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include "sound/IBuffer.h"
#include "sound/IMixerResource.h"
#include "sound/ISoundData.h"

typedef struct SRC_STATE_tag SRC_STATE;

namespace QvSound::Core {

class Mixer;

class MixerBuffer : public IBuffer, public IMixerResource {
public:
    MixerBuffer() = default;
    ~MixerBuffer() override;
    MixerBuffer(const MixerBuffer&) = delete;
    MixerBuffer& operator=(const MixerBuffer&) = delete;

    // Formats a voice can play: one or two channels of 8, 16, 24 or 32-bit samples.
    static bool isPlayable(const SoundFormat& format);

    bool play(std::uint32_t startFrame) override;
    bool loop(std::uint32_t startFrame, std::int32_t loopCount, std::uint32_t loopStart) override;
    bool stop() override;
    bool pause() override;
    bool restart() override;
    bool isPlaying() override;
    bool isPaused() override;
    SoundFormat getFormat() override;
    bool setVolume(float volume) override;
    float getVolume() override;
    bool setSpeed(float speed) override;
    float getSpeed() override;
    bool seek(std::uint32_t frame) override;
    std::uint32_t tell() override;
    std::uint32_t getLength() override;

    // Takes a voice on mixer for data; false (and no voice) for a format it cannot play.
    bool create(std::shared_ptr<Mixer> mixer, std::shared_ptr<ISoundData> data);
    void release() override;

    // Mixer side, under the mixer's lock. Reads byteCount bytes, restarting at the loop start
    // as often as the loop count allows; fewer bytes mean the end of the data.
    std::uint32_t fill(std::uint8_t* dest, std::uint32_t byteCount);
    // Adds the next frames output frames to out (stereo); scratch holds 2 × frames floats.
    // False when the data has ended: the voice then stopped itself.
    bool render(float* out, std::uint32_t frames, float* scratch);

private:
    friend class Mixer;

    bool start(std::uint32_t startFrame, std::int32_t loopCount, std::uint32_t loopStart);
    bool refill(std::uint32_t frames);
    // Reads frames as float into dest, looping like fill: straight from a reader that decodes
    // to float, else its bytes through fill and a conversion.
    std::uint32_t pull(float* dest, std::uint32_t frames);
    void sync();

    std::shared_ptr<Mixer> mixer_; // empty: no voice
    std::shared_ptr<ISoundData> data_;
    SoundFormat format_;
    std::uint32_t length_ = 0;
    std::uint32_t frameBytes_ = 0;
    bool floatInput_ = false;        // the reader hands over float samples (readFloat)

    // Written by the script thread while the voice is detached, then by the pass.
    std::uint32_t loopStart_ = 0;
    std::int32_t loopCount_ = 0;
    std::vector<std::uint8_t> raw_;  // bytes of the frames pulled for this pass
    std::vector<float> input_;       // a frame of history, then those frames as float
    std::uint32_t inputPosition_ = 0;
    std::uint32_t inputFrames_ = 0;
    SRC_STATE* resampler_ = nullptr;
    double ratio_ = -1.0;            // the ratio of the last pass; < 0 right after a start
    bool resampling_ = false;        // the last pass went through the resampler
    float currentVolume_ = 1.0f;     // where the last pass's volume glide ended

    // Flags change under the mixer's lock and are read without it.
    std::atomic<bool> playing_{false};
    std::atomic<bool> paused_{false};
    std::atomic<float> volume_{1.0f};
    std::atomic<float> speed_{1.0f};
    std::size_t slot_ = 0; // index in the mixer's voice list while attached
};

} // namespace QvSound::Core
