// The glyph atlas of one font: glyph images packed into texture pages in rows (shelves), left
// to right and top to bottom. A full page is never revisited; entries keep their page alive.
// A glyph larger than a page (very large sizes) gets a page of its own, of its own size.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "graphics/IEngine.h"

namespace QvGraphics {

class FontCache {
public:
    struct Entry {
        std::shared_ptr<ITexture> page;
        std::uint16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        std::uint16_t width = 0, height = 0;
    };

    // Pages are min(maximum texture size, 1024) on each side. Empty without an engine or when
    // the first page cannot be made.
    static std::shared_ptr<FontCache> create(std::shared_ptr<IEngine> engine);

    // True for an entry number that add() returned.
    bool isValid(int entry) const { return entry >= 0 && std::size_t(entry) < entries_.size(); }
    // Copies a width × height image of BGRA pixels, rows `pitch` bytes apart, into the atlas.
    // Returns its entry number, or -1 for no pixels, an image larger than the largest texture
    // the device makes, or a page that cannot be made or written.
    int add(const std::uint8_t* pixels, std::uint16_t width, std::uint16_t height, std::uint32_t pitch);
    int add(const std::uint8_t* pixels, std::uint16_t width, std::uint16_t height) {
        return add(pixels, width, height, std::uint32_t(width) * 4);
    }
    bool getEntry(int entry, Entry& out) const;
    const Entry* findEntry(int entry) const { return isValid(entry) ? &entries_[std::size_t(entry)] : nullptr; }

    std::uint16_t getPageWidth() const { return pageWidth_; }
    std::uint16_t getPageHeight() const { return pageHeight_; }
    // The largest glyph image add() can take.
    std::uint16_t getMaxWidth() const { return maxWidth_; }
    std::uint16_t getMaxHeight() const { return maxHeight_; }
    std::size_t getPageCount() const { return pages_; }

private:
    FontCache(std::shared_ptr<IEngine> engine, std::shared_ptr<ITexture> page, std::uint16_t width,
              std::uint16_t height, std::uint16_t maxWidth, std::uint16_t maxHeight)
        : engine_(std::move(engine)), page_(std::move(page)), pageWidth_(width), pageHeight_(height),
          maxWidth_(maxWidth), maxHeight_(maxHeight) {}
    // A page of the image's own size, beside the shelves.
    int addAlone(const std::uint8_t* pixels, std::uint16_t width, std::uint16_t height, std::uint32_t pitch);

    std::shared_ptr<IEngine> engine_;
    std::shared_ptr<ITexture> page_;
    std::uint16_t pageWidth_;
    std::uint16_t pageHeight_;
    std::uint16_t maxWidth_;
    std::uint16_t maxHeight_;
    std::uint16_t x_ = 0;
    std::uint16_t rowY_ = 0;
    std::uint16_t rowHeight_ = 0;
    std::size_t pages_ = 1;
    std::vector<Entry> entries_;
};

} // namespace QvGraphics
