// Compiling the 2D effect programs and setting their common parameters.
#include "graphics/Effect2d.h"

namespace QvGraphics {

std::shared_ptr<IShader> Effect2d::createShader(IEngine& engine, bool textured) {
    auto caps = engine.getCaps();
    if (!caps || caps->getShaderLanguage() != "GLSL") return {};
    const std::string text = (textured ? "#define QV_TEXTURED 1\n" : "") + program_;
    return engine.createShader(text.data(), text.size());
}

bool Effect2d::apply(IEngine& engine, IShader& shader, const Effect2dParameters& parameters) {
    const auto& texture = parameters.textures[0];
    if (texture) {
        shader.setInt(u"nTextured", 1);
        shader.setTexture(u"tBase", texture);
    } else {
        shader.setInt(u"nTextured", 0);
    }
    shader.setInt(u"nTargetWidth", engine.getTargetWidth());
    shader.setInt(u"nTargetHeight", engine.getTargetHeight());
    // Scalars, which the device's programs take without allocating, once per batch.
    shader.setFloat(u"fTexDivisorU", parameters.texCoordDivisor[0]);
    shader.setFloat(u"fTexDivisorV", parameters.texCoordDivisor[1]);
    return true;
}

} // namespace QvGraphics
