// CPU view of a texture's pixels, valid between ITexture::lock and ITexture::unlock.
// Pixels are four bytes each (blue, green, red, alpha) in top-down rows.
#pragma once

#include <cstdint>

namespace QvGraphics {

class ITextureBuffer {
public:
    virtual ~ITextureBuffer() = default;
    virtual int getFormat() const = 0;
    virtual std::uint16_t getWidth() const = 0;
    virtual std::uint16_t getHeight() const = 0;
    // Bytes from one row to the next.
    virtual std::uint32_t getPitch() const = 0;
    virtual std::uint8_t* pixelAt(std::uint32_t x, std::uint32_t y) = 0;
    virtual std::uint8_t* rowAt(std::uint32_t y) = 0;
    virtual std::uint8_t* getBits() = 0;
};

} // namespace QvGraphics
