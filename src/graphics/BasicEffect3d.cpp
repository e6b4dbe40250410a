// The default 3D effect's parameters, and the one shared default instance.
#include "graphics/BasicEffect3d.h"

namespace QvGraphics {

// Returns null when the engine gives no capabilities or a shader language other than "GLSL". The
// program is passed with its length.
std::shared_ptr<IShader> BasicEffect3d::compile(IEngine& engine, const std::string& program) {
    auto caps = engine.getCaps();
    if (!caps || caps->getShaderLanguage() != "GLSL") return nullptr;
    return engine.createShader(program.data(), program.size());
}

void BasicEffect3d::applyCommon(IShader& shader, const EffectParams3d& params) {
    shader.setMatrix(u"matWorld", params.world);
    shader.setMatrix(u"matView", params.view);
    shader.setMatrix(u"matProjection", params.projection);
    // Texture slot 0 alone decides the flag: nTextured is 1 with a base texture and 0 without.
    if (params.textures[0]) {
        shader.setInt(u"nTextured", 1);
        shader.setTexture(u"tBase", params.textures[0]);
    } else {
        shader.setInt(u"nTextured", 0);
    }
    shader.setColor(u"dif", params.diffuse);
}

bool BasicEffect3d::apply(IEngine&, IShader& shader, const EffectParams3d& params) {
    applyCommon(shader, params);
    return true;
}

// A function-local static, so it is built once and every caller shares the same object and any
// change made to it.
std::shared_ptr<IEffect3d> getDefaultEffect3d() {
    static const std::shared_ptr<IEffect3d> effect = std::make_shared<BasicEffect3d>();
    return effect;
}

} // namespace QvGraphics
