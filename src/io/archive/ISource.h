// The bytes an archive is read from: a file on disk or a block in memory.
#pragma once

#include <cstdint>

namespace Qva {

class ISource {
public:
    virtual ~ISource() = default;
    virtual void close() = 0;
    // false if nothing is open or position >= size().
    virtual bool seek(uint32_t position) = 0;
    virtual uint32_t tell() = 0;
    virtual uint32_t size() = 0;
    // Up to count bytes from the position; returns how many came.
    virtual uint32_t read(void* buffer, uint32_t count) = 0;
};

} // namespace Qva
