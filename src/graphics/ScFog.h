// Graphics.Effect3D.Fog: a fog effect that actors' materials share, so that changing its
// colour or distances changes every material it was given to at once.
#pragma once

#include "graphics/IFogEffect3d.h"
#include "graphics/SuEffect3d.h"
#include "script/ClassBinding.h"

namespace Quorvantis {

class ScFog : public SuEffect3d {
public:
    using ScriptBase = SuEffect3d;

    explicit ScFog(std::shared_ptr<QvGraphics::IFogEffect3d> fog) : SuEffect3d(fog), fog_(std::move(fog)) {}

    // An array that is not a colour is ignored.
    SQInteger setColor(HSQUIRRELVM v);
    SQInteger getColor(HSQUIRRELVM v);
    void setNear(float distance) { fog_->setFogNear(distance); }
    float getNear() const { return fog_->getFogNear(); }
    void setFar(float distance) { fog_->setFogFar(distance); }
    float getFar() const { return fog_->getFogFar(); }

    // Fog(colour, near, far).
    static const Script::ClassSpec& scriptClass();

private:
    std::shared_ptr<QvGraphics::IFogEffect3d> fog_;
};

} // namespace Quorvantis
