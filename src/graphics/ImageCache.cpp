// The image cache: what an image costs.
#include "graphics/ImageCache.h"

namespace QvGraphics {

std::shared_ptr<IImage> ImageCache::load(const std::u16string& path) {
    return cache_.get(
        path, [this](const std::u16string& p) { return loader_ ? loader_(p) : nullptr; },
        [](const IImage& image) { return std::uint64_t(image.getWidth()) * image.getHeight() * 4; });
}

} // namespace QvGraphics
