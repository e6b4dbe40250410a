// The PCM layout a sound reader delivers: interleaved little-endian integer samples
// (8-bit unsigned, 16-bit and wider signed).
#pragma once

#include <cstdint>

namespace QvSound {

struct SoundFormat {
    std::uint32_t channels = 0;
    std::uint32_t sampleRate = 0;
    std::uint32_t bitsPerSample = 0;

    // Bytes of one sample frame (one sample for every channel).
    std::uint32_t frameBytes() const { return bitsPerSample / 8 * channels; }
    bool operator==(const SoundFormat&) const = default;
};

} // namespace QvSound
