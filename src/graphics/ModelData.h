// Model data held in plain lists.
#pragma once

#include "graphics/IModelData.h"

namespace QvGraphics {

// Keeps the three lists exactly as handed in. The getters return references into this object, so
// they stay valid only while it lives.
class ModelData : public IModelData {
public:
    // The lists are taken by value and moved, so a caller passing them with std::move avoids a
    // copy.
    ModelData(std::vector<ModelVertex> vertices, std::vector<ModelFace> faces, std::vector<ModelDataMaterial> materials)
        : vertices_(std::move(vertices)), faces_(std::move(faces)), materials_(std::move(materials)) {}

    const std::vector<ModelVertex>& getVertices() const override { return vertices_; }
    const std::vector<ModelFace>& getFaces() const override { return faces_; }
    const std::vector<ModelDataMaterial>& getMaterials() const override { return materials_; }

private:
    std::vector<ModelVertex> vertices_;
    std::vector<ModelFace> faces_;
    std::vector<ModelDataMaterial> materials_;
};

} // namespace QvGraphics
