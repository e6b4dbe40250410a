// Byte storage of vertex buffers, shared by every backend.
#include "graphics/VertexBuffer.h"

#include <cstring>

namespace QvGraphics {

VertexBuffer::VertexBuffer(int format, int storage)
    : format_(format), storage_(storage), layout_(vertexLayout(format)) {}

std::uint32_t VertexBuffer::getCount() const {
    return layout_.stride == 0 ? 0 : std::uint32_t(bytes_.size() / std::size_t(layout_.stride));
}

std::uint8_t* VertexBuffer::fieldAt(std::uint32_t i, int offset) {
    if (offset < 0 || i >= getCount()) return nullptr;
    ++revision_; // the caller may write through the address
    return bytes_.data() + std::size_t(i) * std::size_t(layout_.stride) + std::size_t(offset);
}

void VertexBuffer::clear() {
    bytes_.clear();
    ++revision_;
}

bool VertexBuffer::append(const void* bytes, std::size_t size) {
    if (!bytes) return false;
    const auto* p = static_cast<const std::uint8_t*>(bytes);
    bytes_.insert(bytes_.end(), p, p + size);
    ++revision_;
    return true;
}

} // namespace QvGraphics
