// The 2D effect that paints a textured image's shape in the vertex colour.
#pragma once

#include "graphics/Effect2d.h"

namespace QvGraphics {

class FillEffect2d : public Effect2d {
public:
    static constexpr int TYPE_ID = 5;
    FillEffect2d() : Effect2d(TYPE_ID, fillEffect2dProgram()) {}
};

} // namespace QvGraphics
