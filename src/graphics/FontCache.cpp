// Shelf packing of glyph images into atlas pages.
#include "graphics/FontCache.h"

#include <algorithm>

namespace QvGraphics {

namespace {
constexpr std::uint16_t kPageSide = 1024;
}

std::shared_ptr<FontCache> FontCache::create(std::shared_ptr<IEngine> engine) {
    if (!engine) return nullptr;
    auto caps = engine->getCaps();
    if (!caps) return nullptr;
    // Each side is clamped to both the device maximum and 1024: a device limit of 512 × 2048 gives
    // 512 × 1024 pages.
    const std::uint16_t width = std::min(caps->getMaxTextureWidth(), kPageSide);
    const std::uint16_t height = std::min(caps->getMaxTextureHeight(), kPageSide);
    auto page = engine->createTexture(width, height, FORMAT_ARGB);
    if (!page) return nullptr;
    // The device limits are kept as the add() maximum and may exceed the page size; images between
    // the two go to addAlone.
    return std::shared_ptr<FontCache>(new FontCache(std::move(engine), std::move(page), width, height,
                                                    caps->getMaxTextureWidth(), caps->getMaxTextureHeight()));
}

int FontCache::addAlone(const std::uint8_t* pixels, std::uint16_t width, std::uint16_t height, std::uint32_t pitch) {
    auto page = engine_->createTexture(width, height, FORMAT_ARGB);
    if (!page || !page->update(0, 0, width, height, pixels, pitch)) return -1;
    // Counts the solo page; page_ stays the current shelf page, so packing continues there.
    ++pages_;
    entries_.push_back({std::move(page), 0, 0, width, height, width, height});
    return int(entries_.size() - 1);
}

int FontCache::add(const std::uint8_t* pixels, std::uint16_t width, std::uint16_t height, std::uint32_t pitch) {
    // Refused before anything is allocated or written.
    if (!pixels || width > maxWidth_ || height > maxHeight_) return -1;
    if (width > pageWidth_ || height > pageHeight_) return addAlone(pixels, width, height, pitch);
    bool newPage = false;
    // Starts a new shelf when the image would reach the right edge; with >=, an image ending
    // exactly at the edge also moves down (page 1024, x_ 1000, width 24).
    if (std::uint32_t(x_) + width >= pageWidth_) {
        rowY_ = std::uint16_t(rowY_ + rowHeight_);
        rowHeight_ = 0;
        x_ = 0;
        newPage = std::uint32_t(rowY_) + height >= pageHeight_;
    } else {
        // A glyph taller than the rest of the page cannot stay in the last row either.
        newPage = std::uint32_t(rowY_) + height > pageHeight_;
    }
    if (newPage) {
        auto page = engine_->createTexture(pageWidth_, pageHeight_, FORMAT_ARGB);
        if (!page) return -1;
        // The previous page is now kept alive only by its entries.
        page_ = std::move(page);
        ++pages_;
        x_ = 0;
        rowY_ = 0;
        rowHeight_ = 0;
    }
    if (!page_->update(x_, rowY_, width, height, pixels, pitch)) return -1;
    // x2 and y2 are exclusive edges.
    entries_.push_back({page_, x_, rowY_, std::uint16_t(x_ + width), std::uint16_t(rowY_ + height), width, height});
    x_ = std::uint16_t(x_ + width);
    // The shelf grows to its tallest image, and the next shelf starts below that.
    rowHeight_ = std::max(rowHeight_, height);
    return int(entries_.size() - 1);
}

bool FontCache::getEntry(int entry, Entry& out) const {
    const Entry* e = findEntry(entry);
    if (!e) return false;
    out = *e;
    return true;
}

} // namespace QvGraphics
