// A 2D effect: supplies the program a 2D batch is drawn with and sets its parameters.
#pragma once

#include <array>
#include <memory>

#include "graphics/IEngine.h"
#include "graphics/IShader.h"
#include "graphics/ITexture.h"

namespace QvGraphics {

// What the renderer hands an effect for one batch: its blend mode, four texture slots, the
// first holding the batch's texture (empty for untextured drawing), and what the vertices'
// texture coordinates are divided by: 1 when they already run from 0 to 1, the texture's
// allocated size when they are texel numbers (image corners).
struct Effect2dParameters {
    int blendMode = NONE;
    std::array<std::shared_ptr<ITexture>, 4> textures;
    float texCoordDivisor[2] = {1.0f, 1.0f};
};

class IEffect2d {
public:
    virtual ~IEffect2d() = default;
    // Identifies the program; renderers cache one compiled program per type id.
    virtual int getTypeId() const = 0;
    // Compiles the effect's program for textured or untextured batches on `engine` (two
    // programs, so neither pays for the other's path); empty when the engine does not speak GLSL.
    virtual std::shared_ptr<IShader> createShader(IEngine& engine, bool textured) = 0;
    // Sets the program's parameters for the next draw.
    virtual bool apply(IEngine& engine, IShader& shader, const Effect2dParameters& parameters) = 0;
    // True when the effect samples `texture` besides the batch's own (a mask): such an effect
    // cannot draw onto that texture's canvas.
    virtual bool reads(const ITexture& texture) const { return false; }
};

} // namespace QvGraphics
