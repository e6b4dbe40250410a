// Byte storage of index buffers, shared by every backend.
#include "graphics/IndexBuffer.h"

namespace QvGraphics {

IndexBuffer::IndexBuffer(int format, int storage) : format_(format), storage_(storage) {}

std::uint32_t IndexBuffer::getCount() const {
    const int size = indexSize(format_);
    return size == 0 ? 0 : std::uint32_t(bytes_.size() / std::size_t(size));
}

std::uint8_t* IndexBuffer::indexAt(std::uint32_t i) {
    if (i >= getCount()) return nullptr;
    ++revision_;
    return bytes_.data() + std::size_t(i) * std::size_t(indexSize(format_));
}

void IndexBuffer::clear() {
    bytes_.clear();
    ++revision_;
}

bool IndexBuffer::append(const void* bytes, std::size_t size) {
    if (!bytes) return false;
    const auto* p = static_cast<const std::uint8_t*>(bytes);
    bytes_.insert(bytes_.end(), p, p + size);
    ++revision_;
    return true;
}

} // namespace QvGraphics
