// The default 3D effect: the material colour (times its texture) lit by one fixed directional
// light with a half-Lambert term, so faces turned away keep half their brightness.
#pragma once

#include <string>

#include "graphics/IEffect3d.h"

namespace QvGraphics {

class BasicEffect3d : public IEffect3d {
public:
    static constexpr std::uint32_t TYPE_ID = 0;

    std::uint32_t getTypeId() const override { return TYPE_ID; }
    std::shared_ptr<IShader> createShader(IEngine& engine) override { return compile(engine, basicProgram()); }
    bool apply(IEngine& engine, IShader& shader, const EffectParams3d& params) override;

    // Shared with the fog effect: compiles `program` when the engine speaks GLSL, and writes
    // the matrices, the texture choice and the diffuse colour.
    static std::shared_ptr<IShader> compile(IEngine& engine, const std::string& program);
    static void applyCommon(IShader& shader, const EffectParams3d& params);

    // The program texts: one vertex stage (transform and light) and one pixel stage, the fog
    // program adding the fog term to both.
    static const std::string& basicProgram();
    static const std::string& fogProgram();
};

// The default effect, made on first use and kept for the life of the process.
std::shared_ptr<IEffect3d> getDefaultEffect3d();

} // namespace QvGraphics
