// UTF-16 encoders: the same byte copy or pair swap as the decoders.
#include "io/Utf16Encoder.h"

#include "io/Utf16Decoder.h"

namespace QvIO {

uint32_t Utf16EncoderLE::encode(void* destination, uint32_t destinationBytes, const void* source, uint32_t sourceBytes) {
    return convertUtf16LE(destination, destinationBytes, source, sourceBytes);
}

uint32_t Utf16EncoderBE::encode(void* destination, uint32_t destinationBytes, const void* source, uint32_t sourceBytes) {
    return convertUtf16BE(destination, destinationBytes, source, sourceBytes);
}

} // namespace QvIO
