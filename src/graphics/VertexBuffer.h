// The device-independent vertex storage: a byte array with a revision number that changes
// whenever the bytes may have changed, so a backend knows when to re-upload.
#pragma once

#include <vector>

#include "graphics/IVertexBuffer.h"
#include "graphics/Types.h"

namespace QvGraphics {

class VertexBuffer : public IVertexBuffer {
public:
    VertexBuffer(int format, int storage);
    int getFormat() const override { return format_; }
    int getStorage() const override { return storage_; }
    std::uint32_t getCount() const override;
    std::uint32_t getStride() const override { return std::uint32_t(layout_.stride); }
    std::uint32_t getSize() const override { return std::uint32_t(size_); }
    std::uint8_t* vertexAt(std::uint32_t i) override { return fieldAt(i, 0); }
    std::uint8_t* positionAt(std::uint32_t i) override { return fieldAt(i, layout_.position); }
    std::uint8_t* blendWeightsAt(std::uint32_t i) override { return fieldAt(i, layout_.blendWeights); }
    std::uint8_t* blendIndicesAt(std::uint32_t i) override { return fieldAt(i, layout_.blendIndices); }
    std::uint8_t* normalAt(std::uint32_t i) override { return fieldAt(i, layout_.normal); }
    std::uint8_t* colorAt(std::uint32_t i) override { return fieldAt(i, layout_.color); }
    std::uint8_t* texCoordAt(std::uint32_t i) override { return fieldAt(i, layout_.texCoord); }
    void clear() override;
    bool append(const void* bytes, std::size_t size) override;
    // Room for `size` more bytes at the end, for the caller to fill in place: a batch writes
    // its vertices once, where they are drawn from.
    std::uint8_t* extend(std::size_t size) {
        if (bytes_.size() - size_ < size) grow(size);
        std::uint8_t* at = bytes_.data() + size_;
        size_ += size;
        ++revision_;
        return at;
    }

    // Read-only access for drawing; does not count as a change.
    const std::uint8_t* bytes() const { return bytes_.data(); }
    std::uint64_t revision() const { return revision_; }
    const VertexLayout& layout() const { return layout_; }

private:
    std::uint8_t* fieldAt(std::uint32_t i, int offset);
    void grow(std::size_t more);

    int format_;
    int storage_;
    VertexLayout layout_;
    std::vector<std::uint8_t> bytes_; // storage; the first size_ bytes are the vertices
    std::size_t size_ = 0;
    std::uint64_t revision_ = 0;
};

} // namespace QvGraphics
