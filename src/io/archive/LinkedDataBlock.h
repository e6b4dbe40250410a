// The archive appended to the executable: its last 40 bytes hold the block's offset, its
// size and a fixed marker.
#pragma once

#include "io/archive/ISource.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Qva {

// The block's bytes, or an empty vector when the source carries no block. Only bytes that
// lie inside the source are returned, so a size field past the end allocates nothing more.
std::vector<uint8_t> readLinkedDataBlock(ISource& source);
// The same for a file, usually the running executable ("/proc/self/exe").
std::vector<uint8_t> readLinkedDataBlock(const std::u16string& executablePath);

} // namespace Qva
