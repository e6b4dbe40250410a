// BMP headers, and our own reader for direct-colour BMPs (16 and 32 bits, with or without bit
// fields): SDL's reader refuses bit fields it has no pixel format for and rounds 5-bit
// channels down. Palette, run-length and 24-bit BMPs go to SDL's reader.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "graphics/ImageData.h"

namespace QvGraphics {

struct BmpLayout {
    std::uint32_t headerSize = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool topDown = false;
    std::uint32_t bitsPerPixel = 0;
    std::uint32_t compression = 0;
    std::size_t dataOffset = 0;
    // Red, green, blue and alpha masks of a direct-colour layout (alpha 0: none).
    std::uint32_t masks[4] = {};
    // 16 or 32 bits per pixel, uncompressed or in bit fields: what decodeBmpDirect reads.
    bool directColour = false;
};

// Empty for another format or a header without a usable size.
std::optional<BmpLayout> readBmpLayout(const std::uint8_t* bytes, std::size_t size);

// A direct-colour BMP; empty for masks that are not runs of bits or pixel data cut short.
std::shared_ptr<ImageData> decodeBmpDirect(const std::uint8_t* bytes, std::size_t size, const BmpLayout& layout);

} // namespace QvGraphics
