// The fog effect: the basic light, then the colour blended towards the fog colour with depth.
#pragma once

#include "graphics/IFogEffect3d.h"

namespace QvGraphics {

// Keeps the colour and the near and far distances that apply() copies into the shader on each
// call, so a setter takes effect at the next apply.
class FogEffect3d : public IFogEffect3d {
public:
    static constexpr std::uint32_t TYPE_ID = 10;

    // The distances are stored as given; nothing here checks that near is below far or that either
    // is positive.
    FogEffect3d(Color color, float fogNear, float fogFar) : color_(color), near_(fogNear), far_(fogFar) {}

    std::uint32_t getTypeId() const override { return TYPE_ID; }
    std::shared_ptr<IShader> createShader(IEngine& engine) override;
    bool apply(IEngine& engine, IShader& shader, const EffectParams3d& params) override;

    // Each setter takes any value and returns true.
    bool setFogColor(Color color) override { color_ = color; return true; }
    Color getFogColor() const override { return color_; }
    bool setFogNear(float distance) override { near_ = distance; return true; }
    float getFogNear() const override { return near_; }
    bool setFogFar(float distance) override { far_ = distance; return true; }
    float getFogFar() const override { return far_; }

private:
    Color color_;
    float near_;
    float far_;
};

} // namespace QvGraphics
