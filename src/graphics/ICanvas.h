// A drawing surface with its own render target and 2D renderer. Only what the context and
// the frame cycle need is declared here; the drawing operations belong to the canvas itself.
#pragma once

#include <cstdint>
#include <memory>

#include "graphics/ITexture.h"

namespace QvGraphics {

class ICanvas {
public:
    virtual ~ICanvas() = default;
    virtual std::uint16_t getWidth() const = 0;
    virtual std::uint16_t getHeight() const = 0;
    // The texture the canvas's contents live in (what presentation draws to the screen).
    virtual std::shared_ptr<ITexture> getTexture() const = 0;
};

} // namespace QvGraphics
