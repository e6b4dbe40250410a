// A 3D effect: supplies the program a material is drawn with and sets its parameters.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "graphics/IEngine.h"
#include "graphics/IShader.h"

namespace QvGraphics {

// What the renderer hands an effect for one material draw.
struct EffectParams3d {
    int format = 0;
    Matrix4 world{};
    Matrix4 view{};
    Matrix4 projection{};
    Color diffuse = 0;
    Color ambient = 0;
    Color specular = 0;
    Color emissive = 0;
    float power = 1.0f;
    std::array<std::shared_ptr<ITexture>, 4> textures;
};

class IEffect3d {
public:
    virtual ~IEffect3d() = default;
    // Identifies the program; renderers cache one compiled program per type id.
    virtual std::uint32_t getTypeId() const = 0;
    // Compiles the effect's program on `engine`; empty when the engine does not speak GLSL.
    virtual std::shared_ptr<IShader> createShader(IEngine& engine) = 0;
    // Sets the program's parameters for the next draw.
    virtual bool apply(IEngine& engine, IShader& shader, const EffectParams3d& params) = 0;
};

} // namespace QvGraphics
