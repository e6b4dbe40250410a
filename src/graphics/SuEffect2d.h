// The common base of the script wrappers of the Graphics.Effect2D classes: one handle to the
// effect, so that a drawing method takes an instance of any of them.
#pragma once

#include <memory>

#include "graphics/IEffect2d.h"

namespace Quorvantis {

class SuEffect2d {
public:
    explicit SuEffect2d(std::shared_ptr<QvGraphics::IEffect2d> effect) : effect_(std::move(effect)) {}
    virtual ~SuEffect2d() = default;
    const std::shared_ptr<QvGraphics::IEffect2d>& getEffect() const { return effect_; }

protected:
    void setEffect(std::shared_ptr<QvGraphics::IEffect2d> effect) { effect_ = std::move(effect); }

private:
    std::shared_ptr<QvGraphics::IEffect2d> effect_;
};

} // namespace Quorvantis
