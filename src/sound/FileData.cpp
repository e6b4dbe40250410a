// A sound file's bytes held in memory.
#include "sound/FileData.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace QvSound {

FileData::FileData(std::u16string name, std::vector<std::uint8_t> bytes)
    : name_(std::move(name)), bytes_(std::move(bytes))
{
    // Offsets are 32-bit; a larger block is cut rather than read with wrapped offsets.
    if (bytes_.size() > std::numeric_limits<std::uint32_t>::max())
        bytes_.resize(std::numeric_limits<std::uint32_t>::max());
}

std::uint32_t FileData::read(void* dest, std::uint32_t offset, std::uint32_t count) const
{
    const std::uint32_t size = getSize();
    if (!dest || offset >= size)
        return 0;
    count = std::min(count, size - offset);
    std::memcpy(dest, bytes_.data() + offset, count);
    return count;
}

} // namespace QvSound
