// Byte storage of index buffers, shared by every backend.
#include "graphics/IndexBuffer.h"

#include <algorithm>
#include <cstring>

namespace QvGraphics {

// Keeps index bytes in one vector and raises a revision counter on every call that can change them
// (indexAt, clear, append), so analyse recomputes the largest index and the repeated-quad test
// only when the revision differs from the one last analysed. The count is the byte size divided by
// the index width, so a trailing partial index is not counted, and a format whose width is zero
// counts nothing.
IndexBuffer::IndexBuffer(int format, int storage) : format_(format), storage_(storage) {}

std::uint32_t IndexBuffer::getCount() const {
    const int size = indexSize(format_);
    return size == 0 ? 0 : std::uint32_t(bytes_.size() / std::size_t(size));
}

// Handing out a writable pointer counts as a change even if nothing is written, so the next
// analyse scans again; an out-of-range index gives null without raising the revision.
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
    analyse();
    return largest_;
}

bool IndexBuffer::repeatsQuads() const {
    analyse();
    return repeatsQuads_;
}

void IndexBuffer::analyse() const {
    // analysedRevision_ starts at UINT64_MAX, so the first call scans.
    if (analysedRevision_ == revision_) return;
    const std::uint32_t count = getCount();
    const bool wide = indexSize(format_) == 4;
    auto at = [&](std::uint32_t i) {
        if (wide) {
            std::uint32_t v;
            std::memcpy(&v, bytes_.data() + std::size_t(i) * 4, 4);
            return v;
        }
        std::uint16_t v;
        std::memcpy(&v, bytes_.data() + std::size_t(i) * 2, 2);
        return std::uint32_t(v);
    };
    std::uint32_t m = 0;
    // Example: 0,1,2,2,1,3,4,5,6,6,5,7 passes, since index 7 is 5 = at(1) + 4 * 1. An empty buffer
    // or a count not a multiple of six never counts as quads.
    bool quads = count > 0 && count % 6 == 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t v = at(i);
        m = std::max(m, v);
        // Six indices over four corners, each quad's the first's moved on by four corners a quad.
        if (quads) quads = i < 6 ? v < 4 : v == at(i % 6) + 4 * (i / 6);
    }
    largest_ = m;
    repeatsQuads_ = quads;
    analysedRevision_ = revision_;
}

bool IndexBuffer::append(const void* bytes, std::size_t size) {
    if (!bytes) return false;
    const auto* p = static_cast<const std::uint8_t*>(bytes);
    bytes_.insert(bytes_.end(), p, p + size);
    ++revision_;
    return true;
}

} // namespace QvGraphics
