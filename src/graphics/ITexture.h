// A one-level texture. Its requested size may be smaller than what the device allocated;
// texture coordinates always come from toU/toV so that only the requested area is sampled.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>

#include "graphics/ITextureBuffer.h"
#include "graphics/Types.h"

namespace QvGraphics {

class ITexture {
public:
    virtual ~ITexture() = default;
    // TextureFormat of level 0 (0 when unknown).
    virtual int getFormat() const = 0;
    virtual std::uint16_t getWidth() const = 0;
    virtual std::uint16_t getHeight() const = 0;
    // Texel column / row divided by the allocated width / height.
    virtual float toU(std::uint16_t x) const = 0;
    virtual float toV(std::uint16_t y) const = 0;
    // The size the device allocated (toU(x) is x divided by the width).
    virtual std::uint32_t getAllocWidth() const = 0;
    virtual std::uint32_t getAllocHeight() const = 0;
    // CPU access to level 0 (allocated size, top-down BGRA rows); empty on failure.
    virtual std::shared_ptr<ITextureBuffer> lock() = 0;
    // Writes the edits made through the locked buffer back to the texture.
    virtual void unlock() = 0;
    // Copies `height` rows of `width` BGRA pixels, `pitch` bytes apart, to (x, y); false when
    // the block lies outside the texture or the texture cannot be written. Devices that can
    // write part of a texture override this to move only the block (fonts add glyph by glyph).
    virtual bool update(std::uint16_t x, std::uint16_t y, std::uint16_t width, std::uint16_t height,
                        const std::uint8_t* pixels, std::uint32_t pitch);
};

inline bool ITexture::update(std::uint16_t x, std::uint16_t y, std::uint16_t width, std::uint16_t height,
                             const std::uint8_t* pixels, std::uint32_t pitch) {
    if (!pixels || std::uint32_t(x) + width > getWidth() || std::uint32_t(y) + height > getHeight()) return false;
    auto buffer = lock();
    if (!buffer) return false;
    for (std::uint32_t row = 0; row < height; ++row)
        std::memcpy(buffer->pixelAt(x, y + row), pixels + std::size_t(row) * pitch, std::size_t(width) * 4);
    unlock();
    return true;
}

} // namespace QvGraphics
