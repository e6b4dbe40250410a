// Converter from UTF-16 text to an encoded byte sequence, used by the text writers.
// Failures are results: 0 bytes written.
#pragma once

#include <cstdint>

namespace QvIO {

class IEncoder {
public:
    virtual ~IEncoder() = default;
    // Encodes sourceBytes / 2 UTF-16 units; returns the bytes written, or 0 when a pointer is
    // null, a size is 0, the result does not fit or the conversion fails.
    virtual uint32_t encode(void* destination, uint32_t destinationBytes, const void* source, uint32_t sourceBytes) = 0;
};

} // namespace QvIO
