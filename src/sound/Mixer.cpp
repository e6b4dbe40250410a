// Mixes the playing voices into interleaved float stereo.
#include "sound/Mixer.h"

#include <algorithm>

#include "sound/MixerBuffer.h"

namespace QvSound::Core {

Mixer::Mixer(std::uint32_t rate)
    : rate_(rate), voiceOut_(SLICE_FRAMES * CHANNELS)
{
    // Reserving keeps the first 64 attaches from reallocating the voice list.
    voices_.reserve(64);
}

void Mixer::mix(float* out, std::uint32_t frames)
{
    std::lock_guard lock(mutex_);
    mixLocked(out, frames);
}

void Mixer::mixLocked(float* out, std::uint32_t frames)
{
    for (std::uint32_t done = 0; done < frames;) {
        // A long request is split into slices because each voice renders into voiceOut_, which
        // holds one slice: 2500 frames mix as 1024, 1024 and 452.
        const std::uint32_t n = std::min(frames - done, SLICE_FRAMES);
        float* slice = out + static_cast<std::size_t>(done) * CHANNELS;
        // Zeroed first because each voice adds its samples to the slice.
        std::fill(slice, slice + static_cast<std::size_t>(n) * CHANNELS, 0.0f);
        for (std::size_t i = 0; i < voices_.size();) {
            MixerBuffer* voice = voices_[i];
            // A false return means the voice's data ended; detaching it without advancing i lets
            // the voice moved into slot i render in this same slice.
            if (voice->render(slice, n, voiceOut_.data()))
                ++i;
            else
                detach(voice); // the last voice moves into slot i
        }
        done += n;
    }
}

void Mixer::setClock(std::function<std::uint64_t()> microseconds)
{
    std::lock_guard lock(mutex_);
    clock_ = std::move(microseconds);
    // Frames are counted from this moment, so time before the clock was set is never mixed.
    clockOrigin_ = clock_ ? clock_() : 0;
    framesMixed_ = 0;
    // The throwaway target is one slice, which catchUp's slices never exceed; without a clock it
    // is freed.
    discarded_.assign(clock_ ? SLICE_FRAMES * CHANNELS : 0, 0.0f);
}

void Mixer::catchUp()
{
    if (!clock_)
        return; // a device drives the mix: buffer operations never wait for a pass here
    std::lock_guard lock(mutex_);
    // Holding the reading at the origin keeps now - clockOrigin_ from wrapping below zero.
    const std::uint64_t now = std::max(clock_(), clockOrigin_);
    // For example, 2500 microseconds at 48000 Hz makes 2500 * 48000 / 1000000 = 120 frames due.
    const std::uint64_t due = (now - clockOrigin_) * rate_ / 1000000u;
    while (framesMixed_ < due) {
        if (voices_.empty()) {
            framesMixed_ = due; // nothing to advance: skip the silence
            break;
        }
        const auto n = static_cast<std::uint32_t>(std::min<std::uint64_t>(due - framesMixed_, SLICE_FRAMES));
        mixLocked(discarded_.data(), n);
        framesMixed_ += n;
    }
}

void Mixer::attach(MixerBuffer* voice)
{
    if (isAttached(voice))
        return;
    voice->slot_ = voices_.size();
    voices_.push_back(voice);
}

void Mixer::detach(MixerBuffer* voice)
{
    if (!isAttached(voice))
        return;
    // The last voice takes the removed voice's slot, so removal costs the same wherever the voice
    // sits; when the voice is itself last, it overwrites its own slot and pop_back drops it.
    MixerBuffer* last = voices_.back();
    voices_[voice->slot_] = last;
    last->slot_ = voice->slot_;
    voices_.pop_back();
}

bool Mixer::isAttached(const MixerBuffer* voice) const
{
    // slot_ is left unchanged after a detach, so both the bounds check and the identity check are
    // needed to reject a stale slot.
    return voice->slot_ < voices_.size() && voices_[voice->slot_] == voice;
}

} // namespace QvSound::Core
