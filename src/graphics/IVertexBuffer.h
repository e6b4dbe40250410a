// A growable array of vertices of one vertex format, drawn from client memory or from a
// device buffer. Accessors yield nullptr for fields the format lacks or indices out of range.
#pragma once

#include <cstddef>
#include <cstdint>

namespace QvGraphics {

class IVertexBuffer {
public:
    virtual ~IVertexBuffer() = default;
    virtual int getFormat() const = 0;
    virtual int getStorage() const = 0;
    virtual std::uint32_t getCount() const = 0;
    virtual std::uint32_t getStride() const = 0;
    virtual std::uint32_t getSize() const = 0;
    virtual std::uint8_t* vertexAt(std::uint32_t i) = 0;
    virtual std::uint8_t* positionAt(std::uint32_t i) = 0;
    virtual std::uint8_t* blendWeightsAt(std::uint32_t i) = 0;
    virtual std::uint8_t* blendIndicesAt(std::uint32_t i) = 0;
    virtual std::uint8_t* normalAt(std::uint32_t i) = 0;
    virtual std::uint8_t* colorAt(std::uint32_t i) = 0;
    virtual std::uint8_t* texCoordAt(std::uint32_t i) = 0;
    // Empties the bytes but keeps the allocation.
    virtual void clear() = 0;
    // Appends raw vertex bytes; false only for a null pointer.
    virtual bool append(const void* bytes, std::size_t size) = 0;
};

} // namespace QvGraphics
