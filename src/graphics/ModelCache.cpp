// The model cache and its reset rule.
#include "graphics/ModelCache.h"

namespace QvGraphics {

std::uint64_t ModelCache::sizeOf(const IModel& model) {
    std::uint64_t size = 0;
    if (auto vertices = model.getVertexBuffer()) size += vertices->getSize();
    if (auto indices = model.getIndexBuffer()) size += indices->getSize();
    for (std::uint32_t i = 0; i < model.getMaterialCount(); ++i) {
        for (std::uint32_t stage = 0; stage < IModel::TEXTURE_STAGES; ++stage) {
            if (auto texture = model.getTexture(i, stage))
                size += std::uint64_t(texture->getWidth()) * texture->getHeight() * 4;
        }
    }
    return size;
}

std::shared_ptr<IModel> ModelCache::get(const std::u16string& path, const Loader& load) {
    if (auto found = models_.find(path); found != models_.end()) return found->second;
    auto model = load ? load(path) : nullptr;
    if (!model) return nullptr;
    const std::uint64_t size = sizeOf(*model);
    // A model larger than the whole budget is still cached, on its own.
    if (used_ + size > budget_) clear();
    models_.emplace(path, model);
    used_ += size;
    return model;
}

void ModelCache::clear() {
    models_.clear();
    used_ = 0;
}

} // namespace QvGraphics
