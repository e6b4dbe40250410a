// What the graphics engine can do: its API, its shader language and its texture size limits.
#pragma once

#include <cstdint>
#include <string>

namespace QvGraphics {

class IEngineCaps {
public:
    virtual ~IEngineCaps() = default;
    virtual std::string getApiName() const = 0;
    // The language createShader accepts; the drawing context needs "GLSL".
    virtual std::string getShaderLanguage() const = 0;
    virtual std::uint16_t getMaxTextureWidth() const = 0;
    virtual std::uint16_t getMaxTextureHeight() const = 0;
    // Whether text is cheaper drawn from a cached image of each whole string (one quad) than
    // glyph by glyph: so where every primitive has a large fixed cost, as on a software
    // rasteriser, and an image rendered once is cheap to sample.
    virtual bool prefersStringImages() const { return false; }
};

} // namespace QvGraphics
