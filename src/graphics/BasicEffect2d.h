// The default 2D effect: plain textured or coloured drawing.
#pragma once

#include "graphics/Effect2d.h"

namespace QvGraphics {

class BasicEffect2d : public Effect2d {
public:
    static constexpr int TYPE_ID = 0;
    BasicEffect2d() : Effect2d(TYPE_ID, basicEffect2dProgram()) {}
};

} // namespace QvGraphics
