// The 2D effect that draws in sepia tones.
#pragma once

#include "graphics/Effect2d.h"

namespace QvGraphics {

class SepiaEffect2d : public Effect2d {
public:
    static constexpr int TYPE_ID = 4;
    SepiaEffect2d() : Effect2d(TYPE_ID, sepiaEffect2dProgram()) {}
};

} // namespace QvGraphics
