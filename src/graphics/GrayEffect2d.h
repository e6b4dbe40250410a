// The 2D effect that draws in grey (luma of the colour).
#pragma once

#include "graphics/Effect2d.h"

namespace QvGraphics {

class GrayEffect2d : public Effect2d {
public:
    static constexpr int TYPE_ID = 1;
    GrayEffect2d() : Effect2d(TYPE_ID, grayEffect2dProgram()) {}
};

} // namespace QvGraphics
