// Byte storage of vertex buffers, shared by every backend.
#include "graphics/VertexBuffer.h"

#include <algorithm>
#include <cstring>

namespace QvGraphics {

VertexBuffer::VertexBuffer(int format, int storage)
    : format_(format), storage_(storage), layout_(vertexLayout(format)) {}

std::uint32_t VertexBuffer::getCount() const {
    return layout_.stride == 0 ? 0 : std::uint32_t(size_ / std::size_t(layout_.stride));
}

std::uint8_t* VertexBuffer::fieldAt(std::uint32_t i, int offset) {
    if (offset < 0 || i >= getCount()) return nullptr;
    ++revision_; // the caller may write through the address
    return bytes_.data() + std::size_t(i) * std::size_t(layout_.stride) + std::size_t(offset);
}

void VertexBuffer::clear() {
    size_ = 0;
    ++revision_;
}

void VertexBuffer::grow(std::size_t more) {
    // Doubling keeps appends amortised constant; the storage is only ever zero-filled here.
    bytes_.resize(std::max(size_ + more, bytes_.size() * 2));
}

bool VertexBuffer::append(const void* bytes, std::size_t size) {
    if (!bytes) return false;
    if (size > 0) std::memcpy(extend(size), bytes, size);
    ++revision_;
    return true;
}

} // namespace QvGraphics
