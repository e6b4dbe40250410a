// Mixes the playing voices into interleaved float stereo at the output rate. The audio
// device's thread calls mix() once per device period; a silent engine instead mixes, and
// throws away, whatever its clock says is due whenever a buffer is used.
//
// Sharing: one mutex. mix() holds it for its whole pass; the script thread holds it only to
// attach or detach a voice, flip its flags, or read its position, never to decode or seek.
// So the audio thread waits at most for one such short step, and a voice is never freed or
// moved while it is being mixed.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace QvSound::Core {

class MixerBuffer;

class Mixer {
public:
    static constexpr std::uint32_t CHANNELS = 2;
    // Most frames one voice renders at a time; longer passes are mixed in slices.
    static constexpr std::uint32_t SLICE_FRAMES = 1024;

    explicit Mixer(std::uint32_t rate);

    std::uint32_t getRate() const { return rate_; }

    // Audio thread: writes frames stereo frames, the sum of every playing voice.
    void mix(float* out, std::uint32_t frames);

    // Makes this a clock-driven mixer: catchUp() mixes the time elapsed since this call.
    // Called once, before any voice exists; microseconds must be monotonic.
    void setClock(std::function<std::uint64_t()> microseconds);
    // Script thread, before any buffer operation; does nothing without a clock.
    void catchUp();

    // Guarded by mutex(): voices join and leave the pass.
    std::mutex& mutex() { return mutex_; }
    void attach(MixerBuffer* voice);
    void detach(MixerBuffer* voice);
    bool isAttached(const MixerBuffer* voice) const;

private:
    void mixLocked(float* out, std::uint32_t frames);

    const std::uint32_t rate_;
    std::mutex mutex_;
    std::vector<MixerBuffer*> voices_;
    std::vector<float> voiceOut_; // one voice's resampled frames, before volume

    std::function<std::uint64_t()> clock_;
    std::uint64_t clockOrigin_ = 0;
    std::uint64_t framesMixed_ = 0;
    std::vector<float> discarded_;
};

} // namespace QvSound::Core
