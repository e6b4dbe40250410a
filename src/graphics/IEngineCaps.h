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
};

} // namespace QvGraphics
