// Our own TGA reader (SDL2_image's lacks right-to-left rows and grey with alpha): colour-mapped,
// true-colour and grey images, plain or run-length encoded, from any of the four corners.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "graphics/ImageData.h"

namespace QvGraphics {

struct TgaLayout {
    std::uint32_t type = 0; // 1 mapped, 2 true colour, 3 grey; +8 when run-length encoded
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t depth = 0; // bits per stored pixel
    std::uint32_t alphaBits = 0;
    bool rightToLeft = false;
    bool topToBottom = false;
    std::size_t mapOffset = 0;
    std::uint32_t mapFirst = 0;
    std::uint32_t mapLength = 0;
    std::uint32_t mapEntryBits = 0;
    std::size_t dataOffset = 0;
};

// TGA has no signature: empty unless the header is consistent and the pixel data (or the
// run-length packets that make it) is all there.
std::optional<TgaLayout> readTgaLayout(const std::uint8_t* bytes, std::size_t size);

// Empty when a pixel indexes past the colour map.
std::shared_ptr<ImageData> decodeTga(const std::uint8_t* bytes, std::size_t size, const TgaLayout& layout);

} // namespace QvGraphics
