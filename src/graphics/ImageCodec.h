// The one place that talks to the platform image codecs (SDL2_image and SDL's BMP writer).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "graphics/IImageData.h"

namespace QvGraphics {

// Decodes a whole image file held in memory. Palette, grey and 16-bit sources are expanded:
// the result is 24-bit (opaque sources) or 32-bit with alpha. Images wider or taller than
// `maxSide` are refused before their pixels are allocated. Empty on failure.
std::shared_ptr<IImageData> decodeImage(const std::uint8_t* bytes, std::size_t size, std::uint32_t maxSide);

// Writes top-down BGRA rows (alpha dropped) to `diskPath`, the encoder chosen by the path's
// extension compared without regard to case (png, jpg/jpeg, bmp at least). The file is
// written under a temporary name and renamed, so a failure leaves no file behind.
bool encodeImage(const std::string& diskPath, std::uint32_t width, std::uint32_t height,
                 const std::uint8_t* bgra, std::uint32_t pitch);

} // namespace QvGraphics
