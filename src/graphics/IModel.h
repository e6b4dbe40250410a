// A drawable model: one vertex buffer, one index buffer and materials that each own a run of
// triangles in the index buffer; and the box that bounds its vertices.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "graphics/IIndexBuffer.h"
#include "graphics/ITexture.h"
#include "graphics/IVertexBuffer.h"
#include "graphics/Math3d.h"
#include "graphics/Types.h"

namespace QvGraphics {

class IEffect3d;

struct ModelMaterial {
    int primitiveType = TRIANGLE_LIST;
    std::uint32_t startIndex = 0;
    std::uint32_t primitiveCount = 0;
    // Empty: the renderer's default effect.
    std::shared_ptr<IEffect3d> effect;
    Color diffuse = 0;
    Color ambient = 0;
    Color specular = 0;
    Color emissive = 0;
    float power = 1.0f;
    std::array<std::shared_ptr<ITexture>, 4> textures;
};

class IModel {
public:
    static constexpr std::uint32_t TEXTURE_STAGES = 4;

    virtual ~IModel() = default;
    virtual std::shared_ptr<IVertexBuffer> getVertexBuffer() const = 0;
    virtual std::shared_ptr<IIndexBuffer> getIndexBuffer() const = 0;
    virtual std::uint32_t getMaterialCount() const = 0;
    virtual bool addMaterial(const ModelMaterial& material) = 0;
    // Setters and removal are false for an index at or past the material count (or a stage
    // at or past TEXTURE_STAGES); getters then give a neutral value (zero, empty).
    virtual bool removeMaterial(std::uint32_t i) = 0;
    virtual void clearMaterials() = 0;
    virtual bool setMaterial(std::uint32_t i, const ModelMaterial& material) = 0;
    virtual ModelMaterial getMaterial(std::uint32_t i) const = 0;
    virtual bool setEffect(std::uint32_t i, std::shared_ptr<IEffect3d> effect) = 0;
    virtual std::shared_ptr<IEffect3d> getEffect(std::uint32_t i) const = 0;
    virtual bool setDiffuse(std::uint32_t i, Color color) = 0;
    virtual Color getDiffuse(std::uint32_t i) const = 0;
    virtual bool setAmbient(std::uint32_t i, Color color) = 0;
    virtual Color getAmbient(std::uint32_t i) const = 0;
    virtual bool setSpecular(std::uint32_t i, Color color) = 0;
    virtual Color getSpecular(std::uint32_t i) const = 0;
    virtual bool setEmissive(std::uint32_t i, Color color) = 0;
    virtual Color getEmissive(std::uint32_t i) const = 0;
    virtual bool setPower(std::uint32_t i, float power) = 0;
    virtual float getPower(std::uint32_t i) const = 0;
    virtual bool setTexture(std::uint32_t i, std::uint32_t stage, std::shared_ptr<ITexture> texture) = 0;
    virtual std::shared_ptr<ITexture> getTexture(std::uint32_t i, std::uint32_t stage) const = 0;
    virtual bool setBounds(const Box3d& bounds) = 0;
    virtual const Box3d& getBounds() const = 0;
    // The box over every vertex position; false when there is no vertex.
    virtual bool computeBounds() = 0;
    // A model sharing this one's buffers with its own copy of the materials; empty without
    // buffers, materials or vertices.
    virtual std::shared_ptr<IModel> clone() const = 0;
};

} // namespace QvGraphics
