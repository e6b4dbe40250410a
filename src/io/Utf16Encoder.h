// UTF-16 encoders with a fixed byte order; they share the decoders' routines, and like every
// writer's encoder they never add a byte-order mark.
#pragma once

#include "io/IEncoder.h"

namespace QvIO {

class Utf16EncoderLE : public IEncoder {
public:
    uint32_t encode(void* destination, uint32_t destinationBytes, const void* source, uint32_t sourceBytes) override;
};

class Utf16EncoderBE : public IEncoder {
public:
    uint32_t encode(void* destination, uint32_t destinationBytes, const void* source, uint32_t sourceBytes) override;
};

} // namespace QvIO
