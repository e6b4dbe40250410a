// A 3D effect that blends the lit colour towards a fog colour with distance: untouched up to
// the near distance, the fog colour from the far distance on, linear in between.
#pragma once

#include "graphics/IEffect3d.h"

namespace QvGraphics {

class IFogEffect3d : public IEffect3d {
public:
    virtual bool setFogColor(Color color) = 0;
    virtual Color getFogColor() const = 0;
    virtual bool setFogNear(float distance) = 0;
    virtual float getFogNear() const = 0;
    virtual bool setFogFar(float distance) = 0;
    virtual float getFogFar() const = 0;
};

} // namespace QvGraphics
