// Material draws, the shader cache and the actor loop of the 3D renderer.
#include "graphics/Renderer3d.h"

#include "graphics/BasicEffect3d.h"

namespace QvGraphics {

bool Renderer3d::clear(Color color) {
    engine_->setTarget(target_);
    engine_->clear(color);
    return true;
}

// Each call selects this renderer's target first, because the engine keeps a single current target
// that other draws on the same engine may have changed. drawWorld calls this with 1.0 before its
// actors.
bool Renderer3d::clearDepth(float z) {
    engine_->setTarget(target_);
    engine_->clearDepth(z);
    return true;
}

std::shared_ptr<IShader> Renderer3d::shaderFor(IEffect3d& effect) {
    // operator[] inserts an empty pointer the first time a type id is seen, so every effect of one
    // type shares a single program within this renderer.
    auto& cached = shaders_[effect.getTypeId()];
    // A failed compilation is not remembered: the next draw tries again.
    if (!cached) cached = effect.createShader(*engine_);
    return cached;
}

// Callers must already have set the target, vertex buffer and index buffer. The effect is chosen
// in this order: the drawing's own effect, then the material's effect, then the process-wide
// default.
bool Renderer3d::drawMaterial(const DrawState3d& state, const ModelMaterial& material, int format) {
    IEffect3d* effect = state.effect ? state.effect.get() : material.effect.get();
    // Holds the default effect alive while the raw pointer below is in use.
    std::shared_ptr<IEffect3d> fallback;
    if (!effect) {
        fallback = getDefaultEffect3d();
        effect = fallback.get();
    }
    auto shader = shaderFor(*effect);
    if (!shader) return false;
    // Every field is overwritten for each material, so nothing from the previous material leaks
    // into this draw. The format tells the effect which vertex layout the buffer has.
    params_.format = format;
    params_.world = state.world;
    params_.view = state.view;
    params_.projection = state.projection;
    params_.diffuse = material.diffuse;
    params_.ambient = material.ambient;
    params_.specular = material.specular;
    params_.emissive = material.emissive;
    params_.power = material.power;
    params_.textures = material.textures;
    const bool applied = effect->apply(*engine_, *shader, params_);
    params_.textures = {}; // the renderer must not keep textures alive
    // When the effect refuses, nothing is drawn. drawModel ignores this result and moves on to the
    // next material.
    if (!applied) return false;
    shader->begin();
    // Draws only this material's span of the shared index buffer, starting at its start index.
    engine_->drawIndexedPrimitive(material.primitiveType, material.primitiveCount, material.startIndex);
    shader->end();
    return true;
}

bool Renderer3d::drawBuffers(const DrawState3d& state, const std::shared_ptr<IVertexBuffer>& vertices,
                             const std::shared_ptr<IIndexBuffer>& indices, const ModelMaterial& material) {
    // Empty buffers are rejected before any engine state is changed.
    if (!vertices || !indices) return false;
    engine_->setTarget(target_);
    engine_->setVertexBuffer(vertices);
    engine_->setIndexBuffer(indices);
    return drawMaterial(state, material, vertices->getFormat());
}

bool Renderer3d::drawModel(const DrawState3d& state, const std::shared_ptr<IModel>& model) {
    if (!model) return false;
    auto vertices = model->getVertexBuffer();
    engine_->setTarget(target_);
    engine_->setVertexBuffer(vertices);
    engine_->setIndexBuffer(model->getIndexBuffer());
    // A model without vertices still reaches drawMaterial, with format 0.
    const int format = vertices ? vertices->getFormat() : 0;
    // The count is read again each time: an effect may change the model's materials.
    for (std::uint32_t i = 0; i < model->getMaterialCount(); ++i) drawMaterial(state, model->getMaterial(i), format);
    return true;
}

bool Renderer3d::drawWorld(IWorld& world, const Matrix4& view, const Matrix4& projection) {
    // Only depth is reset, to the far value 1.0.
    clearDepth(1.0f);
    DrawState3d state;
    state.view = view;
    state.projection = projection;
    // The product is computed once per call and reused for every actor's bounds test.
    const Matrix4 viewProjection = view * projection;
    for (const auto& actor : world.getActors()) {
        if (!actor->isVisible()) continue;
        if (actor->isClipping() && !anyCornerInView(actor->getWorldBounds(), viewProjection)) continue;
        // Only the world matrix changes between actors. The effect stays empty, so each material
        // draws with its own effect.
        state.world = actor->getWorldMatrix();
        drawModel(state, actor->getModel());
    }
    return true;
}

} // namespace QvGraphics
