// Graphics.Effect2D.Alphamask: reveals an image through a mask image's red channel as the
// blend rate rises from 0 (hidden) to 1 (shown).
#pragma once

#include "graphics/ITexture.h"
#include "graphics/SuEffect2d.h"
#include "script/ClassBinding.h"

namespace Quorvantis {

class ScAlphamask : public SuEffect2d {
public:
    using ScriptBase = SuEffect2d;

    ScAlphamask(std::shared_ptr<QvGraphics::IEffect2d> effect, std::shared_ptr<QvGraphics::ITexture> mask, float rate)
        : SuEffect2d(std::move(effect)), mask_(std::move(mask)), rate_(rate) {}

    // Rates outside 0 to 1 are refused and change nothing.
    bool setBlendRate(float rate);
    float getBlendRate() const { return rate_; }

    // Alphamask(image) or Alphamask(image, rate); the rate defaults to 0.5.
    static const Script::ClassSpec& scriptClass();

private:
    std::shared_ptr<QvGraphics::ITexture> mask_; // the mask image's texture when the effect was made
    float rate_;
};

} // namespace Quorvantis
