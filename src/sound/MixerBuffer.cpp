// A voice of the mixer: pull, loop, convert, resample, mix.
#include "sound/MixerBuffer.h"

#include <samplerate.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "sound/Mixer.h"
#include "sound/PcmConversion.h"

namespace QvSound::Core {

namespace {

constexpr float MIN_SPEED = 1.0f / 1024.0f;
constexpr float MAX_SPEED = 2.0f;
// libsamplerate's range of output/input ratios; slower or faster is held at the limit.
constexpr double MIN_RATIO = 1.0 / 256.0;
constexpr double MAX_RATIO = 256.0;
// Linear interpolation: cheap enough for dozens of voices on the audio thread, and it starts
// and ends without delay, so loops and bypassed passes join seamlessly.
constexpr int CONVERTER = SRC_LINEAR;

// Reads count units (bytes or frames) through read(at, n), restarting at the loop start as
// often as the loop count allows; fewer units mean the end of the data.
template <typename Read>
std::uint32_t readLooping(ISoundData& data, std::int32_t& loopCount, std::uint32_t loopStart, std::uint32_t count, Read read)
{
    std::uint32_t got = read(0, count);
    if (got == 0 && loopCount == 0)
        return 0;
    while (got < count && loopCount != 0) {
        if (!data.seek(loopStart))
            break;
        const std::uint32_t more = read(got, count - got);
        if (loopCount > 0)
            --loopCount;
        if (more == 0)
            break; // nothing readable from the loop start: end rather than spin
        got += more;
    }
    return got;
}

} // namespace

MixerBuffer::~MixerBuffer() { release(); }

bool MixerBuffer::isPlayable(const SoundFormat& format)
{
    const std::uint32_t bits = format.bitsPerSample;
    return format.channels >= 1 && format.channels <= 2 && format.sampleRate >= 1 &&
           (bits == 8 || bits == 16 || bits == 24 || bits == 32);
}

bool MixerBuffer::create(std::shared_ptr<Mixer> mixer, std::shared_ptr<ISoundData> data)
{
    release();
    if (!mixer || !data)
        return false;
    const SoundFormat format = data->getFormat();
    if (!isPlayable(format))
        return false;
    int error = 0;
    resampler_ = src_new(CONVERTER, static_cast<int>(format.channels), &error);
    if (!resampler_)
        return false;
    format_ = format;
    length_ = data->getLength();
    frameBytes_ = format.frameBytes();
    floatInput_ = data->readsFloat();
    raw_.assign(floatInput_ ? 0 : static_cast<std::size_t>(Mixer::SLICE_FRAMES) * frameBytes_, 0);
    input_.assign(static_cast<std::size_t>(Mixer::SLICE_FRAMES + 1) * format.channels, 0.0f);
    mixer_ = std::move(mixer);
    data_ = std::move(data);
    return true;
}

void MixerBuffer::release()
{
    if (mixer_) {
        std::lock_guard lock(mixer_->mutex());
        mixer_->detach(this);
        playing_ = false;
        paused_ = false;
    }
    mixer_.reset();
    data_.reset();
    if (resampler_)
        resampler_ = src_delete(resampler_);
}

void MixerBuffer::sync()
{
    if (mixer_)
        mixer_->catchUp();
}

bool MixerBuffer::play(std::uint32_t startFrame)
{
    if (!stop() || startFrame >= length_)
        return false;
    return start(startFrame, 0, 0);
}

bool MixerBuffer::loop(std::uint32_t startFrame, std::int32_t loopCount, std::uint32_t loopStart)
{
    if (!stop() || startFrame >= length_ || loopStart >= length_)
        return false;
    return start(startFrame, loopCount <= 0 ? -1 : loopCount, loopStart);
}

// The voice is detached here (stop came first), so the reader is ours until attach.
bool MixerBuffer::start(std::uint32_t startFrame, std::int32_t loopCount, std::uint32_t loopStart)
{
    if (!data_->seek(startFrame))
        return false;
    loopStart_ = loopStart;
    loopCount_ = loopCount;
    inputPosition_ = inputFrames_ = 0;
    ratio_ = -1.0;
    resampling_ = false;
    currentVolume_ = volume_;
    std::lock_guard lock(mixer_->mutex());
    playing_ = true;
    paused_ = false;
    mixer_->attach(this);
    return true;
}

bool MixerBuffer::stop()
{
    sync();
    if (!mixer_)
        return false;
    std::lock_guard lock(mixer_->mutex());
    mixer_->detach(this);
    playing_ = false;
    paused_ = false;
    return true;
}

bool MixerBuffer::pause()
{
    sync();
    if (!mixer_)
        return false;
    std::lock_guard lock(mixer_->mutex());
    if (!playing_)
        return false;
    paused_ = true;
    return true;
}

bool MixerBuffer::restart()
{
    sync();
    if (!mixer_)
        return false;
    std::lock_guard lock(mixer_->mutex());
    if (!paused_)
        return false;
    paused_ = false;
    return true;
}

bool MixerBuffer::isPlaying()
{
    sync();
    return mixer_ && playing_;
}

bool MixerBuffer::isPaused()
{
    sync();
    return mixer_ && paused_;
}

SoundFormat MixerBuffer::getFormat() { return mixer_ ? format_ : SoundFormat{}; }

bool MixerBuffer::setVolume(float volume)
{
    sync();
    if (!mixer_ || !(volume >= 0.0f && volume <= 1.0f))
        return false;
    volume_ = volume;
    return true;
}

float MixerBuffer::getVolume() { return mixer_ ? volume_.load() : 0.0f; }

bool MixerBuffer::setSpeed(float speed)
{
    sync();
    if (!mixer_ || !(speed >= MIN_SPEED && speed <= MAX_SPEED))
        return false;
    speed_ = speed;
    return true;
}

float MixerBuffer::getSpeed() { return mixer_ ? speed_.load() : 0.0f; }

bool MixerBuffer::seek(std::uint32_t frame)
{
    sync();
    if (!mixer_ || frame >= length_)
        return false;
    bool attached;
    {
        // Out of the pass while the reader moves: a seek may decode, which the audio
        // thread must not wait for.
        std::lock_guard lock(mixer_->mutex());
        attached = mixer_->isAttached(this);
        mixer_->detach(this);
    }
    const bool moved = data_->seek(frame);
    inputPosition_ = inputFrames_ = 0;
    ratio_ = -1.0;
    resampling_ = false;
    if (attached) {
        std::lock_guard lock(mixer_->mutex());
        if (playing_)
            mixer_->attach(this);
    }
    return moved;
}

std::uint32_t MixerBuffer::tell()
{
    sync();
    if (!mixer_)
        return 0;
    std::lock_guard lock(mixer_->mutex());
    return data_->tell();
}

std::uint32_t MixerBuffer::getLength() { return mixer_ ? length_ : 0; }

std::uint32_t MixerBuffer::fill(std::uint8_t* dest, std::uint32_t byteCount)
{
    return readLooping(*data_, loopCount_, loopStart_, byteCount,
                       [&](std::uint32_t at, std::uint32_t n) { return data_->read(dest + at, n); });
}

std::uint32_t MixerBuffer::pull(float* dest, std::uint32_t frames)
{
    const std::uint32_t channels = format_.channels;
    if (floatInput_)
        return readLooping(*data_, loopCount_, loopStart_, frames, [&](std::uint32_t at, std::uint32_t n) {
            return data_->readFloat(dest + static_cast<std::size_t>(at) * channels, n);
        });
    const std::uint32_t got = fill(raw_.data(), frames * frameBytes_) / frameBytes_;
    pcmToFloat(raw_.data(), dest, got * channels, format_.bitsPerSample / 8);
    return got;
}

// input_ starts with one frame of history: libsamplerate's linear converter, given a single
// frame at the start of a block, reads the frame before it (after a reset: the first frame).
bool MixerBuffer::refill(std::uint32_t frames)
{
    frames = std::clamp<std::uint32_t>(frames, 1, Mixer::SLICE_FRAMES);
    const std::uint32_t channels = format_.channels;
    const bool fresh = inputFrames_ == 0; // after a start or a seek
    if (!fresh)
        std::copy_n(input_.begin() + static_cast<std::ptrdiff_t>(inputFrames_ * channels), channels, input_.begin());
    const std::uint32_t got = pull(input_.data() + channels, frames);
    if (got == 0)
        return false;
    if (fresh)
        std::copy_n(input_.begin() + channels, channels, input_.begin());
    inputPosition_ = 0;
    inputFrames_ = got;
    return true;
}

bool MixerBuffer::render(float* out, std::uint32_t frames, float* scratch)
{
    if (paused_)
        return true;
    const std::uint32_t channels = format_.channels;
    const float targetVolume = volume_;
    const double ratio = std::clamp(static_cast<double>(mixer_->getRate()) /
                                        (static_cast<double>(format_.sampleRate) * speed_.load()),
                                    MIN_RATIO, MAX_RATIO);
    // At exactly 1:1 the frames are copied as they are. Leaving that path, or starting, resets
    // the resampler at the previous ratio; libsamplerate then glides from it to the new one
    // over the pass.
    const double previous = ratio_ < 0.0 ? ratio : ratio_;
    const bool bypass = ratio == 1.0 && previous == 1.0;
    if (!bypass && !resampling_) {
        src_reset(resampler_);
        src_set_ratio(resampler_, previous);
    }
    resampling_ = !bypass;
    ratio_ = ratio;

    std::uint32_t produced = 0;
    bool ended = false;
    while (produced < frames) {
        if (inputPosition_ == inputFrames_) {
            const std::uint32_t wanted =
                bypass ? frames - produced
                       : static_cast<std::uint32_t>(std::ceil((frames - produced) / ratio)) + 1;
            if (!refill(wanted)) {
                ended = true;
                break;
            }
        }
        const std::uint32_t available = inputFrames_ - inputPosition_;
        if (bypass) {
            const std::uint32_t n = std::min(frames - produced, available);
            std::memcpy(scratch + static_cast<std::size_t>(produced) * channels,
                        input_.data() + static_cast<std::size_t>(inputPosition_ + 1) * channels,
                        static_cast<std::size_t>(n) * channels * sizeof(float));
            inputPosition_ += n;
            produced += n;
            continue;
        }
        SRC_DATA step{};
        step.data_in = input_.data() + static_cast<std::size_t>(inputPosition_ + 1) * channels;
        step.input_frames = available;
        step.data_out = scratch + static_cast<std::size_t>(produced) * channels;
        step.output_frames = frames - produced;
        step.src_ratio = ratio;
        if (src_process(resampler_, &step) != 0 || (step.input_frames_used == 0 && step.output_frames_gen == 0))
            break; // the resampler cannot go on: the rest of this pass stays silent
        inputPosition_ += static_cast<std::uint32_t>(step.input_frames_used);
        produced += static_cast<std::uint32_t>(step.output_frames_gen);
    }

    // The volume glides from the last pass's value to the current one.
    float volume = currentVolume_;
    const float glide = (targetVolume - volume) / static_cast<float>(frames);
    if (channels == 1) {
        for (std::uint32_t i = 0; i < produced; ++i, volume += glide) {
            const float s = scratch[i] * volume;
            out[2 * i] += s;
            out[2 * i + 1] += s;
        }
    } else {
        for (std::uint32_t i = 0; i < produced; ++i, volume += glide) {
            out[2 * i] += scratch[2 * i] * volume;
            out[2 * i + 1] += scratch[2 * i + 1] * volume;
        }
    }
    currentVolume_ = targetVolume;

    if (ended) {
        playing_ = false;
        paused_ = false;
    }
    return !ended;
}

} // namespace QvSound::Core
