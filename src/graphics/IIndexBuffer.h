// A growable array of 16- or 32-bit indices, drawn from client memory or a device buffer.
#pragma once

#include <cstddef>
#include <cstdint>

namespace QvGraphics {

class IIndexBuffer {
public:
    virtual ~IIndexBuffer() = default;
    virtual int getFormat() const = 0;
    virtual int getStorage() const = 0;
    virtual std::uint32_t getCount() const = 0;
    virtual std::uint32_t getIndexSize() const = 0;
    virtual std::uint32_t getSize() const = 0;
    virtual std::uint8_t* indexAt(std::uint32_t i) = 0;
    virtual void clear() = 0;
    virtual bool append(const void* bytes, std::size_t size) = 0;
};

} // namespace QvGraphics
