// File data held whole in memory.
#include "graphics/StaticFileData.h"

#include <algorithm>
#include <cstring>

namespace Quorvantis {

std::uint32_t StaticFileData::read(void* buffer, std::uint32_t offset, std::uint32_t length) {
    // A null buffer, or an offset at or past the end, reads nothing.
    if (!buffer || offset >= getSize()) return 0;
    // The read is clipped to what remains: with size 10, offset 8 and length 5, 2 bytes are
    // copied.
    const std::uint32_t count = std::min(length, getSize() - offset);
    std::memcpy(buffer, bytes_.data() + offset, count);
    return count;
}

} // namespace Quorvantis
