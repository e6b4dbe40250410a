// Building a model from model data, and its material list.
#include "graphics/Model.h"

#include <cstring>
#include <map>

#include "graphics/VertexBuffer.h"

namespace QvGraphics {

// Builds a model from parsed model data: vertices are copied as they are into a device vertex
// buffer, faces are regrouped by material into one 16-bit index buffer, and each material gets its
// index range and shared textures. computeBounds then fills the bounding box, and both create and
// clone fail without it. The material accessors check the material index and stage, and fail or
// return empty values when either is out of range. clone shares the same vertex and index buffers
// and copies the material list.
Model::Model(std::shared_ptr<IVertexBuffer> vertices, std::shared_ptr<IIndexBuffer> indices,
             std::vector<ModelMaterial> materials)
    : vertices_(std::move(vertices)), indices_(std::move(indices)), materials_(std::move(materials)) {}

std::shared_ptr<Model> Model::create(IEngine& engine, const IModelData& data, std::u16string dir,
                                     const TextureLoader& loadTexture) {
    auto vertices = engine.createVertexBuffer(PositionNormalTexture, STORAGE_DEVICE);
    auto indices = engine.createIndexBuffer(INDEX_16, STORAGE_DEVICE);
    if (!vertices || !indices) return nullptr;
    const auto& source = data.getVertices();
    if (!source.empty()) vertices->append(source.data(), source.size() * sizeof(ModelVertex));
    // A directory without a trailing slash or backslash gets one, so a texture name can be
    // appended directly; an empty directory leaves names as they are.
    if (!dir.empty() && dir.back() != u'/' && dir.back() != u'\\') dir.push_back(u'/');

    // Each material's faces in file order, as one contiguous run of the index buffer.
    const auto& dataMaterials = data.getMaterials();
    const auto& faces = data.getFaces();
    // A counting sort: slot m + 1 first counts material m's faces, then the running sum makes slot
    // m the first face of material m. Example: faces of materials 1, 0, 1 give counts 0, 1, 2 and
    // sums 0, 1, 3, so material 0 starts at face 0, material 1 at face 1, and three faces in all.
    std::vector<std::uint32_t> runStart(dataMaterials.size() + 1, 0);
    for (const auto& f : faces)
        if (f.material < dataMaterials.size()) ++runStart[f.material + 1];
    for (std::size_t k = 1; k < runStart.size(); ++k) runStart[k] += runStart[k - 1];
    std::vector<std::uint16_t> ordered(std::size_t(runStart.back()) * 3);
    // fill holds each material's next free face slot, starting at its run start, so faces keep
    // their file order within a run.
    std::vector<std::uint32_t> fill(runStart.begin(), runStart.end() - 1);
    for (const auto& f : faces) {
        if (f.material >= dataMaterials.size()) continue; // in no material: never drawn
        std::memcpy(&ordered[std::size_t(fill[f.material]++) * 3], f.indices, sizeof(f.indices));
    }
    if (!ordered.empty()) indices->append(ordered.data(), ordered.size() * sizeof(std::uint16_t));

    // Materials naming the same file share one texture.
    std::map<std::u16string, std::shared_ptr<ITexture>> textures;
    std::vector<ModelMaterial> materials;
    materials.reserve(dataMaterials.size());
    for (std::size_t k = 0; k < dataMaterials.size(); ++k) {
        const auto& d = dataMaterials[k];
        ModelMaterial m;
        // startIndex counts indices, three per face, while primitiveCount counts faces.
        m.startIndex = runStart[k] * 3;
        m.primitiveCount = runStart[k + 1] - runStart[k];
        m.diffuse = d.diffuse;
        m.ambient = d.ambient;
        m.specular = d.specular;
        m.emissive = d.emissive;
        m.power = d.power;
        for (std::size_t stage = 0; stage < d.textureNames.size(); ++stage) {
            const auto& name = d.textureNames[stage];
            if (name.empty()) continue;
            // try_emplace adds each name once, and the loader is called only then; whatever it
            // returns, null included, is reused for later materials naming the same file without
            // another load.
            auto [at, added] = textures.try_emplace(name);
            if (added && loadTexture) at->second = loadTexture(dir + name);
            m.textures[stage] = at->second;
        }
        materials.push_back(std::move(m));
    }
    // No materials means no model, even when vertices and faces exist.
    if (materials.empty()) return nullptr;
    auto model = std::make_shared<Model>(std::move(vertices), std::move(indices), std::move(materials));
    if (!model->computeBounds()) return nullptr;
    return model;
}

bool Model::addMaterial(const ModelMaterial& material) {
    materials_.push_back(material);
    return true;
}

bool Model::removeMaterial(std::uint32_t i) {
    if (i >= materials_.size()) return false;
    // Later materials shift down by one, so any material number past i held by a caller now names
    // the next material.
    materials_.erase(materials_.begin() + std::ptrdiff_t(i));
    return true;
}

bool Model::setMaterial(std::uint32_t i, const ModelMaterial& material) {
    if (i >= materials_.size()) return false;
    materials_[i] = material;
    return true;
}

ModelMaterial Model::getMaterial(std::uint32_t i) const {
    return i < materials_.size() ? materials_[i] : ModelMaterial{};
}

bool Model::setEffect(std::uint32_t i, std::shared_ptr<IEffect3d> effect) {
    if (i >= materials_.size()) return false;
    materials_[i].effect = std::move(effect);
    return true;
}

std::shared_ptr<IEffect3d> Model::getEffect(std::uint32_t i) const {
    return i < materials_.size() ? materials_[i].effect : nullptr;
}

bool Model::setTexture(std::uint32_t i, std::uint32_t stage, std::shared_ptr<ITexture> texture) {
    if (i >= materials_.size() || stage >= TEXTURE_STAGES) return false;
    materials_[i].textures[stage] = std::move(texture);
    return true;
}

std::shared_ptr<ITexture> Model::getTexture(std::uint32_t i, std::uint32_t stage) const {
    if (i >= materials_.size() || stage >= TEXTURE_STAGES) return nullptr;
    return materials_[i].textures[stage];
}

bool Model::computeBounds() {
    if (!vertices_) return false;
    // Reading through positionAt would count as a change and make the device copy upload
    // again; our buffers offer their bytes read-only.
    const auto* storage = dynamic_cast<const VertexBuffer*>(vertices_.get());
    // For a VertexBuffer, false when it is empty or its layout has no position (offset below
    // zero); for other buffers, false when the first position pointer is null.
    if (storage ? storage->getCount() == 0 || storage->layout().position < 0 : !vertices_->positionAt(0)) return false;
    const auto positionAt = [&](std::uint32_t i) {
        Vector3 p;
        // The position lies at the vertex index times the stride plus the layout's position offset
        // and is copied byte-wise.
        if (storage) std::memcpy(&p, storage->bytes() + std::size_t(i) * storage->getStride() + storage->layout().position, sizeof(p));
        else std::memcpy(&p, vertices_->positionAt(i), sizeof(p));
        return p;
    };
    // Seeding both corners with vertex 0 makes a single vertex give a box of zero size.
    Vector3 lo = positionAt(0), hi = lo;
    const std::uint32_t count = vertices_->getCount();
    for (std::uint32_t i = 1; i < count; ++i) {
        const Vector3 p = positionAt(i);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    bounds_ = boxCorners(lo, hi);
    return true;
}

std::shared_ptr<IModel> Model::clone() const {
    if (!vertices_ || !indices_ || materials_.empty()) return nullptr;
    // The copy goes through computeBounds again, so it fails in the same cases as create.
    auto copy = std::make_shared<Model>(vertices_, indices_, materials_);
    if (!copy->computeBounds()) return nullptr;
    return copy;
}

} // namespace QvGraphics
