// The model cache: what a model costs.
#include "graphics/ModelCache.h"

namespace QvGraphics {

// A texture reached from several materials or stages counts once for each time it is reached. Each
// counts at its requested width and height, not its padded allocation; a 100×50 texture adds
// 20,000 bytes.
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
    // An empty Loader gives no model instead of being called, and sizeOf is passed as the cost of
    // each model the cache keeps.
    return cache_.get(
        path, [&load](const std::u16string& p) { return load ? load(p) : nullptr; },
        [](const IModel& model) { return sizeOf(model); });
}

} // namespace QvGraphics
