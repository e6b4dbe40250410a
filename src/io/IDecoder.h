// Converter from an encoded byte sequence to UTF-16 text, used by the text readers.
// Failures are results: 0 bytes written.
#pragma once

#include <cstdint>

namespace QvIO {

class IDecoder {
public:
    virtual ~IDecoder() = default;
    // Decodes sourceBytes bytes into at most destinationBytes / 2 UTF-16 units; returns the bytes
    // written (always even), or 0 when a pointer is null, a size is 0 or the conversion fails.
    virtual uint32_t decode(void* destination, uint32_t destinationBytes, const void* source, uint32_t sourceBytes) = 0;
};

} // namespace QvIO
