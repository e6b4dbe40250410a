// Conversion of integer PCM to float samples.
#include "sound/PcmConversion.h"

namespace QvSound::Core {

void pcmToFloat(const std::uint8_t* src, float* dest, std::uint32_t count, std::uint32_t bytesPerSample)
{
    // The sample width picks the decoding; any other width yields count zeros.
    switch (bytesPerSample) {
    case 1:
        for (std::uint32_t i = 0; i < count; ++i)
            dest[i] = (static_cast<float>(src[i]) - 128.0f) * (1.0f / 128.0f);
        break;
    case 2:
        for (std::uint32_t i = 0; i < count; ++i, src += 2)
            dest[i] = static_cast<float>(static_cast<std::int16_t>(src[0] | src[1] << 8)) * (1.0f / 32768.0f);
        break;
    case 3:
        for (std::uint32_t i = 0; i < count; ++i, src += 3) {
            // Place the 24 bits at the top of a 32-bit word so that the sign comes along.
            const auto word = static_cast<std::int32_t>(static_cast<std::uint32_t>(src[0]) << 8 |
                                                        static_cast<std::uint32_t>(src[1]) << 16 |
                                                        static_cast<std::uint32_t>(src[2]) << 24);
            // Scaled by 2^31 because the sample now fills the word: the bytes 0xFF 0xFF 0x7F give
            // 0x7FFFFF00, which is 1 - 2^-23, about 0.99999988.
            dest[i] = static_cast<float>(word) * (1.0f / 2147483648.0f);
        }
        break;
    case 4:
        for (std::uint32_t i = 0; i < count; ++i, src += 4) {
            const auto word = static_cast<std::int32_t>(static_cast<std::uint32_t>(src[0]) |
                                                        static_cast<std::uint32_t>(src[1]) << 8 |
                                                        static_cast<std::uint32_t>(src[2]) << 16 |
                                                        static_cast<std::uint32_t>(src[3]) << 24);
            // A 32-bit sample fills the word as it stands and takes the same 2^31 scale.
            dest[i] = static_cast<float>(word) * (1.0f / 2147483648.0f);
        }
        break;
    default:
        for (std::uint32_t i = 0; i < count; ++i)
            dest[i] = 0.0f;
    }
}

} // namespace QvSound::Core
