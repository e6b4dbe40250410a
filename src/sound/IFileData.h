// A whole sound file held in memory, read at any offset. The Ogg decoder and the WAV reader
// both read their bytes from it.
#pragma once

#include <cstdint>
#include <string>

namespace QvSound {

class IFileData {
public:
    virtual ~IFileData() = default;
    // The path the file was loaded from (empty when the data did not come from a file).
    virtual std::u16string getName() const = 0;
    virtual std::uint32_t getSize() const = 0;
    // Copies up to count bytes from offset, shortened at the end of the data; 0 for a null
    // destination or an offset at or past the end.
    virtual std::uint32_t read(void* dest, std::uint32_t offset, std::uint32_t count) const = 0;
};

} // namespace QvSound
