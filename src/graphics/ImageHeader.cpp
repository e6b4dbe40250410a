// Header readers for the image formats the codec decodes. Each one checks only what it needs
// to trust the declared size and to see that the image data is all there.
#include "graphics/ImageHeader.h"

#include <cstring>

namespace QvGraphics {
namespace {

class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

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

ImageHeader whole(ImageFormat format, std::uint32_t width, std::uint32_t height) {
    ImageHeader header{format};
    header.width = header.frameWidth = width;
    header.height = header.frameHeight = height;
    return header;
}

std::optional<ImageHeader> readPng(const Bytes& b) {
    // The signature, then IHDR must come first.
    if (!b.has(0, 24) || !b.startsWith("IHDR", 12)) return {};
    return whole(ImageFormat::PNG, b.be32(16), b.be32(20));
}

bool isStartOfFrame(std::uint8_t marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Walks the marker segments to the frame header and the first scan. The entropy-coded data
// that follows never holds 0xFF 0xD9 except as the end-of-image marker, so a file without one
// after the first scan was cut short.
std::optional<ImageHeader> readJpeg(const Bytes& b) {
    std::optional<ImageHeader> header;
    std::size_t pos = 2;
    for (;;) {
        // Like libjpeg, skip stray bytes before a marker, then any fill bytes.
        while (b.has(pos, 1) && b.u8(pos) != 0xFF) ++pos;
        while (b.has(pos, 1) && b.u8(pos) == 0xFF) ++pos;
        if (!b.has(pos, 1)) return {};
        const std::uint8_t marker = b.u8(pos++);
        if (marker == 0x01 || marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7)) continue;
        if (marker == 0xD9 || !b.has(pos, 2)) return {};
        const std::uint32_t length = b.be16(pos);
        if (length < 2 || !b.has(pos, length)) return {};
        if (isStartOfFrame(marker)) {
            if (length < 8 || header) return {};
            header = whole(ImageFormat::JPEG, b.be16(pos + 5), b.be16(pos + 3));
        }
        pos += length;
        if (marker == 0xDA) {
            if (!header) return {};
            for (; b.has(pos, 2); ++pos) {
                if (b.u8(pos) == 0xFF && b.u8(pos + 1) == 0xD9) return header;
            }
            return {};
        }
    }
}

// Skips a chain of data sub-blocks; false when it runs past the end of the file.
bool skipGifSubBlocks(const Bytes& b, std::size_t& pos) {
    for (;;) {
        if (!b.has(pos, 1)) return false;
        const std::uint8_t length = b.u8(pos++);
        if (length == 0) return true;
        if (!b.has(pos, length)) return false;
        pos += length;
    }
}

// The logical screen, and the first frame with all of its image data.
std::optional<ImageHeader> readGif(const Bytes& b) {
    if (!b.has(0, 13) || !(b.startsWith("GIF87a") || b.startsWith("GIF89a"))) return {};
    ImageHeader header{ImageFormat::GIF};
    header.width = b.le16(6);
    header.height = b.le16(8);
    const std::uint8_t flags = b.u8(10);
    std::size_t pos = 13 + ((flags & 0x80) ? 3u << ((flags & 7) + 1) : 0);
    for (;;) {
        if (!b.has(pos, 1)) return {};
        const std::uint8_t introducer = b.u8(pos++);
        if (introducer == 0x21) {
            if (!b.has(pos, 1)) return {};
            ++pos; // the extension's label
            if (!skipGifSubBlocks(b, pos)) return {};
        } else if (introducer == 0x2C) {
            if (!b.has(pos, 9)) return {};
            header.frameLeft = b.le16(pos);
            header.frameTop = b.le16(pos + 2);
            header.frameWidth = b.le16(pos + 4);
            header.frameHeight = b.le16(pos + 6);
            const std::uint8_t frameFlags = b.u8(pos + 8);
            pos += 9 + ((frameFlags & 0x80) ? 3u << ((frameFlags & 7) + 1) : 0);
            if (!b.has(pos, 1)) return {};
            ++pos; // the LZW minimum code size
            if (!skipGifSubBlocks(b, pos)) return {};
            return header;
        } else {
            return {}; // the trailer before any frame, or not a block at all
        }
    }
}

std::optional<ImageHeader> readBmp(const Bytes& b) {
    if (!b.has(0, 26) || !b.startsWith("BM")) return {};
    const std::uint32_t headerSize = b.le32(14);
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::uint32_t compression = 0;
    if (headerSize == 12) {
        // OS/2 version 1: 16-bit sides.
        width = b.le16(18);
        height = b.le16(20);
    } else if (headerSize >= 16 && b.has(0, 30)) {
        width = std::int32_t(b.le32(18));
        height = std::int32_t(b.le32(22)); // negative for rows stored top first
        if (headerSize >= 20 && b.has(30, 4)) compression = b.le32(30);
    } else {
        return {};
    }
    if (height < 0) height = -height;
    if (width <= 0 || height <= 0) return {};
    ImageHeader header = whole(ImageFormat::BMP, std::uint32_t(width), std::uint32_t(height));
    // Alpha counts only where the header declares an alpha mask (bit fields with a
    // version 3 or later header, or alpha bit fields); otherwise the fourth byte is padding.
    constexpr std::uint32_t BITFIELDS = 3;
    constexpr std::uint32_t ALPHABITFIELDS = 6;
    const bool masks = (headerSize >= 56 && (compression == BITFIELDS || compression == ALPHABITFIELDS)) ||
                       (headerSize == 40 && compression == ALPHABITFIELDS);
    header.ignoreAlpha = !(masks && b.has(66, 4) && b.le32(66) != 0);
    return header;
}

// TGA has no signature: the header must be consistent, and the pixel data (or the run-length
// packets that make it) must all be there.
std::optional<ImageHeader> readTga(const Bytes& b) {
    if (!b.has(0, 18)) return {};
    const std::uint32_t idLength = b.u8(0);
    const std::uint32_t mapType = b.u8(1);
    const std::uint32_t type = b.u8(2);
    const std::uint32_t mapLength = b.le16(5);
    const std::uint32_t mapEntryBits = b.u8(7);
    const std::uint32_t depth = b.u8(16);
    const bool mapped = type == 1 || type == 9;
    const bool trueColour = type == 2 || type == 10;
    const bool grey = type == 3 || type == 11;
    if (mapType > 1 || !(mapped || trueColour || grey)) return {};
    if (mapType == 1 && mapEntryBits != 15 && mapEntryBits != 16 && mapEntryBits != 24 && mapEntryBits != 32)
        return {};
    if (mapped && (mapType != 1 || depth != 8)) return {};
    if (trueColour && depth != 15 && depth != 16 && depth != 24 && depth != 32) return {};
    if (grey && depth != 8 && depth != 16) return {};
    const std::uint32_t width = b.le16(12);
    const std::uint32_t height = b.le16(14);
    const std::size_t dataStart = 18 + idLength + (mapType ? std::size_t(mapLength) * ((mapEntryBits + 7) / 8) : 0);
    if (!b.has(0, dataStart)) return {};
    const std::size_t pixelBytes = (depth + 7) / 8;
    const std::size_t pixels = std::size_t(width) * height;
    if (type < 9) {
        if (!b.has(dataStart, pixels * pixelBytes)) return {};
    } else {
        // Run-length packets: a count byte, then one pixel repeated or `count` literal pixels.
        std::size_t pos = dataStart;
        for (std::size_t covered = 0; covered < pixels;) {
            if (!b.has(pos, 1)) return {};
            const std::uint8_t packet = b.u8(pos++);
            const std::size_t count = (packet & 0x7F) + 1;
            const std::size_t bytes = (packet & 0x80) ? pixelBytes : count * pixelBytes;
            if (!b.has(pos, bytes)) return {};
            pos += bytes;
            covered += count;
        }
    }
    return whole(ImageFormat::TGA, width, height);
}

} // namespace

std::optional<ImageHeader> readImageHeader(const std::uint8_t* bytes, std::size_t size) {
    if (!bytes || size == 0) return {};
    const Bytes b(bytes, size);
    static const std::uint8_t pngSignature[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (b.has(0, 8) && std::memcmp(bytes, pngSignature, 8) == 0) return readPng(b);
    if (b.has(0, 3) && b.u8(0) == 0xFF && b.u8(1) == 0xD8 && b.u8(2) == 0xFF) return readJpeg(b);
    if (b.startsWith("GIF8")) return readGif(b);
    if (b.startsWith("BM")) return readBmp(b);
    return readTga(b);
}

} // namespace QvGraphics
