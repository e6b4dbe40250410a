// The contents of a file handed to a graphics loader (images, fonts, models, videos).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace QvGraphics {

class IFileData {
public:
    virtual ~IFileData() = default;
    // The path the data was opened with.
    virtual const std::u16string& getPath() const = 0;
    // Bytes available.
    virtual std::uint32_t getSize() const = 0;
    // Copies up to `length` bytes from `offset`, shortened at the end; a null buffer copies
    // nothing. Returns the bytes copied.
    virtual std::uint32_t read(void* buffer, std::uint32_t offset, std::uint32_t length) = 0;
};

} // namespace QvGraphics
