// Reads of a decoded Ogg Vorbis stream held in memory.
#include "sound/ogg/DecodedSoundData.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace QvSound::Ogg {

// length_ counts whole frames: 96000 stereo floats give 48000 frames, and a format with 0 channels
// gives a length of 0, so every read returns nothing.
DecodedSoundData::DecodedSoundData(SoundFormat format, std::shared_ptr<const std::vector<float>> samples,
                                   std::shared_ptr<IFileData> file)
    : format_(format), samples_(std::move(samples)), file_(std::move(file)),
      length_(format_.channels == 0 ? 0 : static_cast<std::uint32_t>(samples_->size() / format_.channels))
{
}

bool DecodedSoundData::seek(std::uint32_t frame)
{
    // A frame equal to the length is refused as well, so seeking to the very end fails, and a
    // failed seek leaves the position where it was.
    if (frame >= length_)
        return false;
    position_ = frame;
    return true;
}

// 16-bit samples as libvorbisfile makes them from its floats: scaled by 32768, rounded to
// nearest and held to the 16-bit range.
std::uint32_t DecodedSoundData::read(void* dest, std::uint32_t byteCount)
{
    if (!dest)
        return 0;
    const std::uint32_t frameBytes = format_.frameBytes();
    // Only whole frames that fit byteCount are written, and never past the length: with 4-byte
    // frames and 10 bytes asked, 2 frames (8 bytes) are delivered.
    const std::uint32_t frames = std::min(byteCount / frameBytes, length_ - position_);
    const std::size_t count = static_cast<std::size_t>(frames) * format_.channels;
    const float* in = samples_->data() + static_cast<std::size_t>(position_) * format_.channels;
    auto* out = static_cast<std::uint8_t*>(dest);
    for (std::size_t i = 0; i < count; ++i) {
        // For example, 0.5 becomes 16384 and 1.0 becomes 32768, which the clamp holds to 32767.
        const auto value = static_cast<std::int16_t>(std::clamp<long>(std::lrint(in[i] * 32768.0f), -32768, 32767));
        std::memcpy(out + i * 2, &value, 2);
    }
    position_ += frames;
    return frames * frameBytes;
}

std::uint32_t DecodedSoundData::readFloat(float* dest, std::uint32_t frames)
{
    if (!dest)
        return 0;
    const std::uint32_t n = std::min(frames, length_ - position_);
    const std::size_t channels = format_.channels;
    // The floats are copied as stored; the loader clamped them to [-1, 1] while decoding.
    std::copy_n(samples_->data() + position_ * channels, n * channels, dest);
    position_ += n;
    return n;
}

std::shared_ptr<ISoundData> DecodedSoundData::clone() const
{
    // The clone shares the same samples and file but starts at frame 0.
    return std::make_shared<DecodedSoundData>(format_, samples_, file_);
}

} // namespace QvSound::Ogg
