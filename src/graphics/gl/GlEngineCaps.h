// Capabilities of the OpenGL engine.
#pragma once

#include "graphics/IEngineCaps.h"

namespace QvGraphics::Gl {

// Reports texture limits fixed at construction, while the API and shader-language answers are
// constant strings, so the same instance can be handed out for every caps query.
class GlEngineCaps : public IEngineCaps {
public:
    GlEngineCaps(std::uint16_t maxWidth, std::uint16_t maxHeight) : maxWidth_(maxWidth), maxHeight_(maxHeight) {}
    std::string getApiName() const override { return "OpenGL 3.3"; }
    std::string getShaderLanguage() const override { return "GLSL"; }
    // Returns the width passed to the constructor unchanged; no check against the live device
    // happens here.
    std::uint16_t getMaxTextureWidth() const override { return maxWidth_; }
    std::uint16_t getMaxTextureHeight() const override { return maxHeight_; }
    bool prefersStringImages() const override { return true; }

private:
    std::uint16_t maxWidth_;
    std::uint16_t maxHeight_;
};

} // namespace QvGraphics::Gl
