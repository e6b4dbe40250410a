// The common base of the script wrappers of the Graphics.Effect3D classes: one handle to the
// effect, so that Actor.setEffect takes an instance of any of them.
#pragma once

#include <memory>

#include "graphics/IEffect3d.h"

namespace Quorvantis {

class SuEffect3d {
public:
    explicit SuEffect3d(std::shared_ptr<QvGraphics::IEffect3d> effect) : effect_(std::move(effect)) {}
    virtual ~SuEffect3d() = default;
    const std::shared_ptr<QvGraphics::IEffect3d>& getEffect() const { return effect_; }

private:
    std::shared_ptr<QvGraphics::IEffect3d> effect_;
};

} // namespace Quorvantis
