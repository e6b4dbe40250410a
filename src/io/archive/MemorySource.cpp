// Memory source: a byte vector and a read position.
#include "io/archive/MemorySource.h"

#include <algorithm>
#include <cstring>

namespace Qva {

// The bytes are copied, so the caller's buffer is not needed afterwards.
std::shared_ptr<MemorySource> MemorySource::create(const void* data, uint32_t size) {
    if (!data || size == 0) return {};
    const auto* bytes = static_cast<const uint8_t*>(data);
    return std::make_shared<MemorySource>(std::vector<uint8_t>(bytes, bytes + size));
}

std::shared_ptr<MemorySource> MemorySource::create(std::vector<uint8_t> bytes) {
    // More than 0xFFFFFFFF bytes is refused, because size and positions are 32-bit.
    if (bytes.empty() || bytes.size() > 0xFFFFFFFFu) return {};
    return std::make_shared<MemorySource>(std::move(bytes));
}

void MemorySource::close() {
    // Swapping with an empty vector frees the storage. After this the size is 0, so every seek and
    // read fails.
    std::vector<uint8_t>().swap(bytes_);
    position_ = 0;
}

bool MemorySource::seek(uint32_t position) {
    // A position at or past the end is refused, so an empty source can never be positioned.
    if (position >= size()) return false;
    position_ = position;
    return true;
}

uint32_t MemorySource::tell() {
    return position_;
}

uint32_t MemorySource::size() {
    return static_cast<uint32_t>(bytes_.size());
}

uint32_t MemorySource::read(void* buffer, uint32_t count) {
    if (!buffer || count == 0 || position_ >= size()) return 0;
    // The count is capped by the bytes left. For example, size 10, position 7 and count 5 copy 3
    // bytes and leave the position at 10.
    uint32_t n = std::min(count, size() - position_);
    std::memcpy(buffer, bytes_.data() + position_, n);
    position_ += n;
    return n;
}

} // namespace Qva
