// The fog effect's parameters.
#include "graphics/FogEffect3d.h"

#include "graphics/BasicEffect3d.h"

namespace QvGraphics {

// Compiles the fog program through BasicEffect3d, so the fog effect is built the same way as the
// basic one.
std::shared_ptr<IShader> FogEffect3d::createShader(IEngine& engine) {
    return BasicEffect3d::compile(engine, BasicEffect3d::fogProgram());
}

// Writes the shared basic parameters first, then the three fog uniforms from the stored values; it
// returns true without checking any setter.
bool FogEffect3d::apply(IEngine&, IShader& shader, const EffectParams3d& params) {
    BasicEffect3d::applyCommon(shader, params);
    shader.setColor(u"fogColor", color_);
    shader.setFloat(u"fogNear", near_);
    shader.setFloat(u"fogFar", far_);
    return true;
}

} // namespace QvGraphics
