// A decoded bitmap held in memory.
#include "graphics/ImageData.h"

#include <new>

namespace QvGraphics {

std::shared_ptr<ImageData> ImageData::create(std::uint16_t width, std::uint16_t height, int bitsPerPixel,
                                             bool hasAlpha) {
    if (width == 0 || height == 0 || (bitsPerPixel != 24 && bitsPerPixel != 32)) return {};
    // Rows are packed without padding, so a 3 x 2 bitmap at 24 bits takes 3 * 2 * 3 = 18 bytes.
    const std::size_t bytes = std::size_t(width) * height * (bitsPerPixel / 8);
    // The nothrow form yields null instead of throwing when memory runs out, and the trailing ()
    // zero-fills every byte.
    std::unique_ptr<std::uint8_t[]> pixels(new (std::nothrow) std::uint8_t[bytes]());
    if (!pixels) return {};
    // A 24-bit bitmap never reports alpha, whatever the caller asked.
    return std::shared_ptr<ImageData>(
        new ImageData(width, height, bitsPerPixel, hasAlpha && bitsPerPixel == 32, std::move(pixels)));
}

ImageData::ImageData(std::uint16_t width, std::uint16_t height, int bitsPerPixel, bool hasAlpha,
                     std::unique_ptr<std::uint8_t[]> pixels)
    : width_(width), height_(height), bitsPerPixel_(bitsPerPixel), hasAlpha_(hasAlpha),
      pitch_(std::uint32_t(width) * (bitsPerPixel / 8)), pixels_(std::move(pixels)) {}

const std::uint8_t* ImageData::pixelAt(std::uint32_t x, std::uint32_t y) const {
    if (x >= width_ || y >= height_) return nullptr;
    // Pixel (2, 1) of a 3-wide 32-bit bitmap sits 1 * 12 + 2 * 4 = 20 bytes in.
    return pixels_.get() + std::size_t(y) * pitch_ + std::size_t(x) * (bitsPerPixel_ / 8);
}

} // namespace QvGraphics
