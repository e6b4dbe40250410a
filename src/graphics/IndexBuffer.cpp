// Byte storage of index buffers, shared by every backend.
#include "graphics/IndexBuffer.h"

#include <algorithm>
#include <cstring>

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

std::uint32_t IndexBuffer::largestIndex() const {
    if (largestRevision_ == revision_) return largest_;
    std::uint32_t m = 0;
    const std::uint32_t count = getCount();
    if (indexSize(format_) == 2) {
        for (std::uint32_t i = 0; i < count; ++i) {
            std::uint16_t v;
            std::memcpy(&v, bytes_.data() + std::size_t(i) * 2, 2);
            m = std::max<std::uint32_t>(m, v);
        }
    } else {
        for (std::uint32_t i = 0; i < count; ++i) {
            std::uint32_t v;
            std::memcpy(&v, bytes_.data() + std::size_t(i) * 4, 4);
            m = std::max(m, v);
        }
    }
    largest_ = m;
    largestRevision_ = revision_;
    return m;
}

bool IndexBuffer::append(const void* bytes, std::size_t size) {
    if (!bytes) return false;
    const auto* p = static_cast<const std::uint8_t*>(bytes);
    bytes_.insert(bytes_.end(), p, p + size);
    ++revision_;
    return true;
}

} // namespace QvGraphics
