// Writing side of a byte stream. Failures are results (0, false), never exceptions.
#pragma once

#include "io/IStream.h"

#include <cstdint>
#include <vector>

namespace QvIO {

class IOutputStream : public virtual IStream {
public:
    // True while writing is possible.
    virtual bool hasRemaining() = 0;
    virtual bool seek(uint32_t position) = 0;
    virtual int32_t tell() = 0;
    virtual uint32_t length() = 0;
    // Room left for writing (0xFFFFFFFF for an unbounded file).
    virtual uint32_t remaining() = 0;
    // 0 if offset + count exceeds the vector's size.
    virtual uint32_t write(const std::vector<uint8_t>& bytes, uint32_t offset, uint32_t count) = 0;
    // 0 if count exceeds the vector's size.
    virtual uint32_t write(const std::vector<uint8_t>& bytes, uint32_t count) = 0;
    virtual uint32_t write(const std::vector<uint8_t>& bytes) = 0;
    virtual uint32_t write(const void* buffer, uint32_t count) = 0;
    virtual bool writeByte(int value) = 0;
    virtual bool flush() = 0;
};

} // namespace QvIO
