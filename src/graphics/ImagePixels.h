// Pixel access to any image from scripts, and saving an image to a file. Regions are clipped
// to the image; pixels travel as top-down rows of blue, green, red, alpha bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/IImage.h"

namespace QvGraphics {

struct PixelBlock {
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::vector<std::uint8_t> bytes; // width * height * 4, no row padding
};

// Copies the part of x, y, width, height that lies inside the image. False when that part is
// empty or the image has no texture to lock (a canvas that is drawing).
bool readPixels(const IImage& image, std::uint16_t x, std::uint16_t y, std::uint16_t width, std::uint16_t height,
                PixelBlock& out);

// Writes a block of `width` x `height` pixels (rows `width` * 4 bytes apart) at x, y, clipped to
// the image: a clipped write drops the right-hand part of each row. False when nothing lies
// inside, when `bytes` is too short for the rows written, or when the texture cannot be locked.
bool writePixels(const IImage& image, const std::uint8_t* bytes, std::size_t size, std::uint16_t width,
                 std::uint16_t height, std::uint16_t x, std::uint16_t y);

// Draws `source` of the image stretched over a new outWidth x outHeight canvas cleared to
// transparent black, then encodes it to `path` (the encoder chosen by the extension; the file
// has no alpha). False without a drawing context or when any step fails.
bool saveImage(const std::u16string& path, const IImage& image, std::uint16_t outWidth, std::uint16_t outHeight,
               const Rect& source);

} // namespace QvGraphics
