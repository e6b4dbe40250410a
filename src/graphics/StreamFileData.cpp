// File data that reads from its open input stream.
#include "graphics/StreamFileData.h"

#include <algorithm>

namespace Quorvantis {

std::uint32_t StreamFileData::getSize() const {
    return stream_ ? stream_->remaining() : 0;
}

std::uint32_t StreamFileData::read(void* buffer, std::uint32_t offset, std::uint32_t length) {
    const std::uint32_t size = getSize();
    if (!buffer || offset >= size) return 0;
    return stream_->read(buffer, std::min(length, size - offset));
}

} // namespace Quorvantis
