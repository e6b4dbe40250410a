// Reading side of a byte stream. Failures are results (-1, 0, false), never exceptions.
#pragma once

#include "io/IStream.h"

#include <cstdint>
#include <vector>

namespace QvIO {

class IInputStream : public virtual IStream {
public:
    virtual bool hasRemaining() = 0;
    // false if closed or position > length(); the length itself is allowed.
    virtual bool seek(uint32_t position) = 0;
    // The position; -1 when closed.
    virtual int32_t tell() = 0;
    virtual uint32_t length() = 0;
    virtual uint32_t remaining() = 0;
    // Next byte without advancing; -1 when nothing remains.
    virtual int peek() = 0;
    virtual std::vector<uint8_t> read(uint32_t count) = 0;
    // Copies min(count, remaining()) bytes and returns how many.
    virtual uint32_t read(void* buffer, uint32_t count) = 0;
    virtual int readByte() = 0;
    virtual std::vector<uint8_t> readAll() = 0;
};

} // namespace QvIO
