// A reader over the sample data of a WAV file.
#include "sound/WavSoundData.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace QvSound {

WavSoundData::WavSoundData(std::shared_ptr<const WavSoundInfo> info, std::shared_ptr<IFileData> file)
    : info_(std::move(info)), file_(std::move(file))
{
}

SoundFormat WavSoundData::getFormat() const
{
    const bool isFloat = info_->formatTag == WavSoundInfo::IEEE_FLOAT;
    // Float data is reported as 32-bit because readFloat hands out 32-bit integers whatever the
    // stored width.
    return {info_->channels, info_->samplesPerSec, isFloat ? 32u : info_->bitsPerSample};
}

// A trailing partial block is not counted: 1002 data bytes with a blockAlign of 4 give 250 frames.
std::uint32_t WavSoundData::getLength() const { return info_->dataSize / info_->blockAlign; }

bool WavSoundData::seek(std::uint32_t frame)
{
    // Only frames inside the data are accepted, so a seek to the length itself is refused, and the
    // product below stays within dataSize.
    if (frame >= getLength())
        return false;
    position_ = frame * info_->blockAlign;
    return true;
}

std::uint32_t WavSoundData::tell() const { return position_ / info_->blockAlign; }

std::uint32_t WavSoundData::read(void* dest, std::uint32_t byteCount)
{
    if (!dest || position_ >= info_->dataSize)
        return 0;
    auto* out = static_cast<std::uint8_t*>(dest);
    if (info_->formatTag == WavSoundInfo::IEEE_FLOAT)
        return readFloat(out, byteCount);
    // Integer PCM is copied byte for byte, capped at the bytes left, so a byteCount that is not
    // whole frames can leave the position mid-frame.
    const std::uint32_t count = std::min(byteCount, info_->dataSize - position_);
    const std::uint32_t got = file_->read(out, info_->dataOffset + position_, count);
    position_ += got;
    return got;
}

// Converts float samples (32 or 64 bits) to 32-bit signed integers, whole samples only,
// clamped to full scale; NaN becomes silence.
std::uint32_t WavSoundData::readFloat(std::uint8_t* dest, std::uint32_t byteCount)
{
    const std::uint32_t sampleBytes = info_->bitsPerSample / 8;
    // Each output sample takes 4 bytes whatever the source width: with 64-bit floats and a
    // byteCount of 1000, up to 250 samples come from 2000 file bytes.
    std::uint32_t samples = std::min(byteCount / 4, (info_->dataSize - position_) / sampleBytes);
    std::uint32_t written = 0;
    std::uint8_t raw[256 * 8];
    while (samples > 0) {
        const std::uint32_t n = std::min<std::uint32_t>(samples, 256);
        const std::uint32_t got = file_->read(raw, info_->dataOffset + position_, n * sampleBytes) / sampleBytes;
        for (std::uint32_t i = 0; i < got; ++i) {
            const std::uint8_t* s = raw + i * sampleBytes;
            std::uint64_t bits = 0;
            // The bytes are assembled from the last one down, which reads the sample as
            // little-endian.
            for (std::uint32_t b = sampleBytes; b-- > 0;)
                bits = bits << 8 | s[b];
            double v = sampleBytes == 4 ? std::bit_cast<float>(static_cast<std::uint32_t>(bits))
                                        : std::bit_cast<double>(bits);
            if (std::isnan(v))
                v = 0.0;
            v = std::clamp(v, -1.0, 1.0);
            // 1.0 is special-cased because 1.0 × 2^31 does not fit in int32, while -1.0 maps
            // exactly to the minimum.
            const auto value = static_cast<std::uint32_t>(
                v >= 1.0 ? 0x7FFFFFFF : static_cast<std::int32_t>(std::lrint(v * 2147483648.0)));
            std::uint8_t* d = dest + written;
            d[0] = static_cast<std::uint8_t>(value);
            d[1] = static_cast<std::uint8_t>(value >> 8);
            d[2] = static_cast<std::uint8_t>(value >> 16);
            d[3] = static_cast<std::uint8_t>(value >> 24);
            written += 4;
        }
        position_ += got * sampleBytes;
        // A short file read ends the loop, and the position moves only by the whole samples
        // converted.
        if (got < n)
            break;
        samples -= n;
    }
    return written;
}

std::shared_ptr<ISoundData> WavSoundData::clone() const
{
    // The clone shares the header info and the file bytes but keeps its own cursor, starting at 0.
    return std::make_shared<WavSoundData>(info_, file_);
}

} // namespace QvSound
