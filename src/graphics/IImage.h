// What can be drawn as an image: canvases, images loaded from files and videos.
#pragma once

#include <cstdint>
#include <memory>

#include "graphics/Geometry2d.h"
#include "graphics/ITexture.h"

namespace QvGraphics {

class IImage {
public:
    virtual ~IImage() = default;
    virtual std::uint16_t getWidth() const = 0;
    virtual std::uint16_t getHeight() const = 0;
    // May be empty (a canvas between begin and end has none to give).
    virtual std::shared_ptr<ITexture> getTexture() const = 0;
    // Where the image lies in its texture; false when it has no texture to give.
    virtual bool getRegion(ImageRegion& out) const = 0;
    // The same for an image whose region never changes, read in place rather than copied (a
    // sprite drawn thousands of times a frame); null for the others.
    virtual const ImageRegion* getFixedRegion() const { return nullptr; }
};

} // namespace QvGraphics
