// A one-level texture. Its requested size may be smaller than what the device allocated;
// texture coordinates always come from toU/toV so that only the requested area is sampled.
#pragma once

#include <cstdint>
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
    // CPU access to level 0 (allocated size, top-down BGRA rows); empty on failure.
    virtual std::shared_ptr<ITextureBuffer> lock() = 0;
    // Writes the edits made through the locked buffer back to the texture.
    virtual void unlock() = 0;
};

} // namespace QvGraphics
