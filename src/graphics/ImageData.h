// A decoded bitmap held in memory: 24-bit blue, green, red or 32-bit blue, green, red, alpha,
// rows top first and packed without padding. The image codec fills it; textures copy from it.
#pragma once

#include <cstdint>
#include <memory>

#include "graphics/IImageData.h"

namespace QvGraphics {

class ImageData : public IImageData {
public:
    // A zero-filled bitmap; empty for a zero size, another depth than 24 or 32, or when the
    // memory cannot be had.
    static std::shared_ptr<ImageData> create(std::uint16_t width, std::uint16_t height, int bitsPerPixel,
                                             bool hasAlpha);

    std::uint16_t getWidth() const override { return width_; }
    std::uint16_t getHeight() const override { return height_; }
    int getBitsPerPixel() const override { return bitsPerPixel_; }
    bool hasAlpha() const override { return hasAlpha_; }
    std::uint32_t getPitch() const override { return pitch_; }
    // Null outside the bitmap.
    const std::uint8_t* pixelAt(std::uint32_t x, std::uint32_t y) const override;
    const std::uint8_t* rowAt(std::uint32_t y) const override { return pixelAt(0, y); }
    const std::uint8_t* getBits() const override { return pixels_.get(); }

    // The pixels for the codec to write.
    std::uint8_t* bits() { return pixels_.get(); }

private:
    ImageData(std::uint16_t width, std::uint16_t height, int bitsPerPixel, bool hasAlpha,
              std::unique_ptr<std::uint8_t[]> pixels);

    std::uint16_t width_;
    std::uint16_t height_;
    int bitsPerPixel_;
    bool hasAlpha_;
    std::uint32_t pitch_;
    std::unique_ptr<std::uint8_t[]> pixels_;
};

} // namespace QvGraphics
