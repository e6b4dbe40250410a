// Conversion of integer PCM as sound readers deliver it to float samples in [-1, 1).
#pragma once

#include <cstdint>

namespace QvSound::Core {

// Converts count samples of bytesPerSample bytes each (1: unsigned, 2 to 4: signed
// little-endian) from src to dest.
void pcmToFloat(const std::uint8_t* src, float* dest, std::uint32_t count, std::uint32_t bytesPerSample);

} // namespace QvSound::Core
