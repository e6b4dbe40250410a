// The 3D renderer behind a canvas: draws models material by material, each with one indexed
// draw through its effect's program (compiled once per effect type and renderer), and draws
// worlds of actors in priority order, skipping those outside the view.
#pragma once

#include <map>
#include <memory>

#include "graphics/IEffect3d.h"
#include "graphics/IEngine.h"
#include "graphics/IModel.h"
#include "graphics/IWorld.h"

namespace QvGraphics {

// One drawing: an effect for every material (empty: each material's own), and the matrices.
struct DrawState3d {
    std::shared_ptr<IEffect3d> effect;
    Matrix4 world = identityMatrix();
    Matrix4 view = identityMatrix();
    Matrix4 projection = identityMatrix();
};

class Renderer3d {
public:
    // An empty target draws to the engine's back buffer.
    Renderer3d(std::shared_ptr<IEngine> engine, std::shared_ptr<ITarget> target)
        : engine_(std::move(engine)), target_(std::move(target)) {}

    bool setTarget(std::shared_ptr<ITarget> target) { target_ = std::move(target); return true; }
    const std::shared_ptr<ITarget>& getTarget() const { return target_; }
    bool clear(Color color);
    bool clearDepth(float z);
    // One material's triangles; false for an empty buffer or when no program can be made.
    bool drawBuffers(const DrawState3d& state, const std::shared_ptr<IVertexBuffer>& vertices,
                     const std::shared_ptr<IIndexBuffer>& indices, const ModelMaterial& material);
    // Every material of the model; a material without a program is skipped. False only for an
    // empty model.
    bool drawModel(const DrawState3d& state, const std::shared_ptr<IModel>& model);
    // Clears the depth buffer and draws the world's actors by ascending priority, skipping
    // invisible ones and, with clipping on, those whose bounding box corners all lie outside
    // view x projection. Colour already on the target stays underneath.
    bool drawWorld(IWorld& world, const Matrix4& view, const Matrix4& projection);

private:
    bool drawMaterial(const DrawState3d& state, const ModelMaterial& material, int format);
    std::shared_ptr<IShader> shaderFor(IEffect3d& effect);

    std::shared_ptr<IEngine> engine_;
    std::shared_ptr<ITarget> target_;
    std::map<std::uint32_t, std::shared_ptr<IShader>> shaders_;
    EffectParams3d params_; // reused for every material draw
};

} // namespace QvGraphics
