// A decoded bitmap. Rows are addressed top row first; 24-bit pixels are blue, green, red and
// 32-bit pixels blue, green, red, alpha.
#pragma once

#include <cstdint>

namespace QvGraphics {

class IImageData {
public:
    virtual ~IImageData() = default;
    virtual std::uint16_t getWidth() const = 0;
    virtual std::uint16_t getHeight() const = 0;
    // 24 or 32 for what our decoder produces.
    virtual int getBitsPerPixel() const = 0;
    // True when a 32-bit bitmap carries a meaningful alpha channel.
    virtual bool hasAlpha() const = 0;
    // Bytes from one row to the next.
    virtual std::uint32_t getPitch() const = 0;
    virtual const std::uint8_t* pixelAt(std::uint32_t x, std::uint32_t y) const = 0;
    virtual const std::uint8_t* rowAt(std::uint32_t y) const = 0;
    virtual const std::uint8_t* getBits() const = 0;
};

} // namespace QvGraphics
