// What the WAV loader learned about one file, shared by every reader of it: the format
// fields of its fmt chunk and where the sample data lies.
#pragma once

#include <cstdint>

namespace QvSound {

struct WavSoundInfo {
    static constexpr std::uint16_t PCM = 1;
    static constexpr std::uint16_t IEEE_FLOAT = 3;

    // PCM or IEEE_FLOAT (an extensible file's sub-format already resolved).
    std::uint16_t formatTag = 0;
    std::uint16_t channels = 0;
    std::uint32_t samplesPerSec = 0;
    std::uint32_t avgBytesPerSec = 0;
    std::uint16_t blockAlign = 0;
    // Bits of one stored sample: blockAlign / channels * 8, whatever the header claims.
    std::uint16_t bitsPerSample = 0;
    std::uint16_t extraSize = 0;
    std::uint32_t dataOffset = 0;
    // Whole frames that are really in the file.
    std::uint32_t dataSize = 0;
};

} // namespace QvSound
