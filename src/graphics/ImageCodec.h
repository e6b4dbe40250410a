// Image decoding and encoding, over SDL2_image and SDL's BMP reader and writer where they
// serve well and over our own readers where they do not (ImageCodec.cpp says which).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "graphics/IImageData.h"

namespace QvGraphics {

// Images with more pixels than this (8192 x 8192) are refused whatever their sides, so that a
// small file cannot make the decoder allocate more than a few hundred megabytes.
inline constexpr std::uint64_t MAX_IMAGE_PIXELS = 8192ull * 8192;

// Decodes a whole image file held in memory. Palette, grey and 16-bit sources are expanded:
// the result is 24-bit (opaque sources) or 32-bit with alpha. Images wider or taller than
// `maxSide` (or larger than MAX_IMAGE_PIXELS) are refused before their pixels are allocated.
// Empty on failure.
std::shared_ptr<IImageData> decodeImage(const std::uint8_t* bytes, std::size_t size, std::uint32_t maxSide);

// Writes top-down BGRA rows (alpha dropped) to `diskPath`, the encoder chosen by the path's
// extension compared without regard to case (png, jpg/jpeg, bmp at least). The file is
// written under a temporary name and renamed, so a failure leaves no file behind.
bool encodeImage(const std::string& diskPath, std::uint32_t width, std::uint32_t height,
                 const std::uint8_t* bgra, std::uint32_t pitch);

} // namespace QvGraphics
