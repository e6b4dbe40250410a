// Finding the appended archive from the trailer at the end of a file.
#include "io/archive/LinkedDataBlock.h"

#include "io/archive/ArchiveFormat.h"
#include "io/archive/FileSource.h"

#include <algorithm>
#include <cstring>

namespace Qva {

std::vector<uint8_t> readLinkedDataBlock(ISource& source) {
    const uint32_t total = source.size();
    uint8_t trailer[TRAILER_SIZE];
    // The trailer is the source's last TRAILER_SIZE bytes; a shorter source, or one whose seek
    // fails, has no block.
    if (total < TRAILER_SIZE || !source.seek(total - TRAILER_SIZE)) return {};
    if (source.read(trailer, TRAILER_SIZE) < TRAILER_SIZE) return {};
    if (std::memcmp(trailer + 8, LINKED_DATA_MARKER, MARKER_SIZE) != 0) return {};
    const uint32_t offset = readU32(trailer);
    const uint32_t size = readU32(trailer + 4);
    // A size of 0 or an offset at or past the end means no block.
    if (size == 0 || offset >= total || !source.seek(offset)) return {};
    // The size is clamped to the bytes present. For example, total 1000, offset 900 and size 500
    // give a 100-byte vector.
    std::vector<uint8_t> block(std::min(size, total - offset));
    // The vector shrinks to what the read delivered.
    block.resize(source.read(block.data(), static_cast<uint32_t>(block.size())));
    return block;
}

std::vector<uint8_t> readLinkedDataBlock(const std::u16string& executablePath) {
    FileSource source;
    // A path that does not open as a regular file yields no block.
    if (!source.open(executablePath)) return {};
    return readLinkedDataBlock(source);
}

} // namespace Qva
