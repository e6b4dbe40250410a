// The 2D effect that reveals an image through a mask texture's red channel as the power
// rises from 0 (hidden) to 1 (shown).
#pragma once

#include "graphics/Effect2d.h"

namespace QvGraphics {

class AlphamapEffect2d : public Effect2d {
public:
    static constexpr int TYPE_ID = 3;
    AlphamapEffect2d(std::shared_ptr<ITexture> mask, float power)
        : Effect2d(TYPE_ID, alphamapEffect2dProgram()), mask_(std::move(mask)), power_(power) {}
    bool apply(IEngine& engine, IShader& shader, const Effect2dParameters& parameters) override {
        Effect2d::apply(engine, shader, parameters);
        shader.setTexture(u"tAlphamap", mask_);
        shader.setFloat(u"fPower", power_);
        return true;
    }
    bool reads(const ITexture& texture) const override { return mask_.get() == &texture; }
    const std::shared_ptr<ITexture>& getMask() const { return mask_; }
    float getPower() const { return power_; }

private:
    std::shared_ptr<ITexture> mask_;
    float power_;
};

} // namespace QvGraphics
