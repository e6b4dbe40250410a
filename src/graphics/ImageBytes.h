// Bounds-checked reading of an image file held in memory, for the header readers and our
// own decoders. Every read is preceded by has(); the readers never touch a byte past the end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace QvGraphics {

class ImageBytes {
public:
    ImageBytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    const std::uint8_t* data() const { return data_; }
    std::size_t size() const { return size_; }
    bool has(std::size_t at, std::size_t count) const { return at <= size_ && count <= size_ - at; }
    std::uint8_t u8(std::size_t at) const { return data_[at]; }
    std::uint32_t le16(std::size_t at) const { return data_[at] | std::uint32_t(data_[at + 1]) << 8; }
    std::uint32_t le32(std::size_t at) const { return le16(at) | le16(at + 2) << 16; }
    std::uint32_t be16(std::size_t at) const { return std::uint32_t(data_[at]) << 8 | data_[at + 1]; }
    std::uint32_t be32(std::size_t at) const { return be16(at) << 16 | be16(at + 2); }
    bool startsWith(const char* text, std::size_t at = 0) const {
        const std::size_t length = std::strlen(text);
        return has(at, length) && std::memcmp(data_ + at, text, length) == 0;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
};

} // namespace QvGraphics
