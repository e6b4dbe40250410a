// Header readers for the image formats the codec decodes. Each one checks only what it needs
// to trust the declared size and to see that the image data is all there.
#include "graphics/ImageHeader.h"

#include "graphics/BmpDecoder.h"
#include "graphics/GifDecoder.h"
#include "graphics/ImageBytes.h"
#include "graphics/TgaDecoder.h"

namespace QvGraphics {
namespace {

ImageHeader whole(ImageFormat format, std::uint32_t width, std::uint32_t height) {
    ImageHeader header{format};
    header.width = header.frameWidth = width;
    header.height = header.frameHeight = height;
    return header;
}

// IHDR must come first, and the chunks must run whole up to IEND: the decoder is never
// allowed to read past the end of the file.
std::optional<ImageHeader> readPng(const ImageBytes& b) {
    if (!b.has(0, 24) || b.be32(8) != 13 || !b.startsWith("IHDR", 12)) return {};
    for (std::size_t pos = 8;;) {
        if (!b.has(pos, 8)) return {};
        const std::uint32_t length = b.be32(pos);
        if (length > 0x7FFFFFFF || !b.has(pos + 8, std::size_t(length) + 4)) return {};
        if (b.startsWith("IEND", pos + 4)) break;
        pos += 12 + std::size_t(length);
    }
    return whole(ImageFormat::PNG, b.be32(16), b.be32(20));
}

bool isStartOfFrame(std::uint8_t marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Walks the marker segments to the frame header and the first scan. The entropy-coded data
// that follows never holds 0xFF 0xD9 except as the end-of-image marker, so a file without one
// after the first scan was cut short. Only grey, YCbCr and RGB (one or three components) are
// accepted: the decoder turns four-component (CMYK) files into wrong colours.
std::optional<ImageHeader> readJpeg(const ImageBytes& b) {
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
            const std::uint32_t components = b.u8(pos + 7);
            if (components != 1 && components != 3) return {};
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

std::optional<ImageHeader> readGif(const ImageBytes& b) {
    const auto layout = readGifLayout(b.data(), b.size());
    if (!layout) return {};
    ImageHeader header{ImageFormat::GIF};
    header.width = layout->screenWidth;
    header.height = layout->screenHeight;
    header.frameWidth = layout->width;
    header.frameHeight = layout->height;
    return header;
}

std::optional<ImageHeader> readBmp(const ImageBytes& b) {
    const auto layout = readBmpLayout(b.data(), b.size());
    if (!layout) return {};
    return whole(ImageFormat::BMP, layout->width, layout->height);
}

std::optional<ImageHeader> readTga(const ImageBytes& b) {
    const auto layout = readTgaLayout(b.data(), b.size());
    if (!layout) return {};
    return whole(ImageFormat::TGA, layout->width, layout->height);
}

} // namespace

std::optional<ImageHeader> readImageHeader(const std::uint8_t* bytes, std::size_t size) {
    if (!bytes || size == 0) return {};
    const ImageBytes b(bytes, size);
    static const std::uint8_t pngSignature[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (b.has(0, 8) && std::memcmp(bytes, pngSignature, 8) == 0) return readPng(b);
    if (b.has(0, 3) && b.u8(0) == 0xFF && b.u8(1) == 0xD8 && b.u8(2) == 0xFF) return readJpeg(b);
    if (b.startsWith("GIF8")) return readGif(b);
    if (b.startsWith("BM")) return readBmp(b);
    return readTga(b);
}

} // namespace QvGraphics
