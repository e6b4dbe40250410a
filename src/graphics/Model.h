// The model: shared geometry buffers, its own material list and bounds. createModel builds
// one from model data, loading each material's texture relative to the model's folder.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "graphics/IEngine.h"
#include "graphics/IModel.h"
#include "graphics/IModelData.h"

namespace QvGraphics {

class Model : public IModel {
public:
    // Loads a texture by path; empty when the file is missing or not an image.
    using TextureLoader = std::function<std::shared_ptr<ITexture>(const std::u16string& path)>;

    Model(std::shared_ptr<IVertexBuffer> vertices, std::shared_ptr<IIndexBuffer> indices,
          std::vector<ModelMaterial> materials);

    // Device buffers from `data`, one run of triangles per material, textures named by the
    // materials loaded from `dir`. Empty without data or buffers, or with no material or vertex.
    static std::shared_ptr<Model> create(IEngine& engine, const IModelData& data, std::u16string dir,
                                         const TextureLoader& loadTexture);

    std::shared_ptr<IVertexBuffer> getVertexBuffer() const override { return vertices_; }
    std::shared_ptr<IIndexBuffer> getIndexBuffer() const override { return indices_; }
    std::uint32_t getMaterialCount() const override { return std::uint32_t(materials_.size()); }
    bool addMaterial(const ModelMaterial& material) override;
    bool removeMaterial(std::uint32_t i) override;
    void clearMaterials() override { materials_.clear(); }
    bool setMaterial(std::uint32_t i, const ModelMaterial& material) override;
    ModelMaterial getMaterial(std::uint32_t i) const override;
    bool setEffect(std::uint32_t i, std::shared_ptr<IEffect3d> effect) override;
    std::shared_ptr<IEffect3d> getEffect(std::uint32_t i) const override;
    bool setDiffuse(std::uint32_t i, Color color) override { return set(i, &ModelMaterial::diffuse, color); }
    Color getDiffuse(std::uint32_t i) const override { return get(i, &ModelMaterial::diffuse); }
    bool setAmbient(std::uint32_t i, Color color) override { return set(i, &ModelMaterial::ambient, color); }
    Color getAmbient(std::uint32_t i) const override { return get(i, &ModelMaterial::ambient); }
    bool setSpecular(std::uint32_t i, Color color) override { return set(i, &ModelMaterial::specular, color); }
    Color getSpecular(std::uint32_t i) const override { return get(i, &ModelMaterial::specular); }
    bool setEmissive(std::uint32_t i, Color color) override { return set(i, &ModelMaterial::emissive, color); }
    Color getEmissive(std::uint32_t i) const override { return get(i, &ModelMaterial::emissive); }
    bool setPower(std::uint32_t i, float power) override { return set(i, &ModelMaterial::power, power); }
    float getPower(std::uint32_t i) const override { return get(i, &ModelMaterial::power); }
    bool setTexture(std::uint32_t i, std::uint32_t stage, std::shared_ptr<ITexture> texture) override;
    std::shared_ptr<ITexture> getTexture(std::uint32_t i, std::uint32_t stage) const override;
    bool setBounds(const Box3d& bounds) override { bounds_ = bounds; return true; }
    const Box3d& getBounds() const override { return bounds_; }
    bool computeBounds() override;
    std::shared_ptr<IModel> clone() const override;

private:
    template <class T> bool set(std::uint32_t i, T ModelMaterial::*field, T value) {
        if (i >= materials_.size()) return false;
        materials_[i].*field = value;
        return true;
    }
    template <class T> T get(std::uint32_t i, T ModelMaterial::*field) const {
        return i < materials_.size() ? materials_[i].*field : T{};
    }

    std::shared_ptr<IVertexBuffer> vertices_;
    std::shared_ptr<IIndexBuffer> indices_;
    std::vector<ModelMaterial> materials_;
    Box3d bounds_{};
};

} // namespace QvGraphics
