// The 2D effect that draws the colour negative.
#pragma once

#include "graphics/Effect2d.h"

namespace QvGraphics {

class NegaEffect2d : public Effect2d {
public:
    static constexpr int TYPE_ID = 2;
    NegaEffect2d() : Effect2d(TYPE_ID, negaEffect2dProgram()) {}
};

} // namespace QvGraphics
