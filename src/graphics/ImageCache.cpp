// The image cache's lookup, insertion and budget reset.
#include "graphics/ImageCache.h"

namespace QvGraphics {

std::shared_ptr<IImage> ImageCache::load(const std::u16string& path) {
    if (auto it = images_.find(path); it != images_.end()) return it->second;
    auto image = loader_ ? loader_(path) : nullptr;
    if (!image) return nullptr;
    const std::uint64_t cost = std::uint64_t(image->getWidth()) * image->getHeight() * 4;
    if (budget_ < total_ + cost) clear();
    images_.emplace(path, image);
    total_ += cost;
    return image;
}

void ImageCache::clear() {
    images_.clear();
    total_ = 0;
}

} // namespace QvGraphics
