// Glyph look-up, rendering on first use and text measurement.
#include "graphics/FontBase.h"

#include <algorithm>
#include <cstdint>

namespace QvGraphics {

namespace {

// The highest Unicode code point; refusing anything above it keeps the block index at most 0x10FF.
constexpr char32_t kLastCodePoint = 0x10FFFF;

// The smallest rectangle holding every pixel with alpha; all zero for a blank image.
template <typename Ink>
Ink inkOf(const GlyphImage& image) {
    // Ink's members default to zero, so a blank image returns all zeros.
    Ink ink;
    bool any = false;
    for (std::uint16_t y = 0; y < image.height; ++y) {
        const std::uint8_t* row = &image.pixels[std::size_t(y) * image.width * 4];
        for (std::uint16_t x = 0; x < image.width; ++x) {
            if (row[x * 4 + 3] == 0) continue;
            if (!any) {
                ink = {x, y, std::uint16_t(x + 1), std::uint16_t(y + 1)};
                any = true;
                continue;
            }
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, std::uint16_t(x + 1));
            // Rows are scanned top to bottom, so the last row with alpha sets bottom, and top
            // stays at the first such row.
            ink.bottom = std::uint16_t(y + 1);
        }
    }
    return ink;
}

} // namespace

std::shared_ptr<FontCache> FontBase::createCache(std::shared_ptr<IEngine> engine, std::uint16_t size) {
    if (size == 0) return nullptr;
    auto cache = FontCache::create(std::move(engine));
    // A font whose line is taller than a page is refused, and the new cache is dropped.
    return cache && size <= cache->getPageHeight() ? cache : nullptr;
}

FontBase::Glyph* FontBase::glyphFor(char32_t character) {
    if (character > kLastCodePoint) return nullptr;
    // A two-level map of 256 characters per block: U+0041 is slot 0x41 of block 0, and U+4E00 is
    // slot 0 of block 0x4E.
    const std::size_t block = character >> 8;
    if (glyphs_.size() <= block) glyphs_.resize(block + 1);
    if (!glyphs_[block]) glyphs_[block] = std::make_unique<Block>();
    Glyph& glyph = (*glyphs_[block])[character & 0xFF];
    if (glyph.state != Glyph::Unknown) return &glyph;

    // Marked Failed before rendering, so every early return below leaves it failed and it is never
    // rendered again.
    glyph.state = Glyph::Failed;
    GlyphImage images[kMaxLayers];
    const int layers = std::min(renderLayers(character, images), kMaxLayers);
    if (layers <= 0) return &glyph;
    // Entries reach the glyph only once every layer is stored, so a failed glyph keeps all -1.
    std::int32_t entries[kMaxLayers] = {-1, -1, -1, -1};
    for (int i = 0; i < layers; ++i) {
        const GlyphImage& image = images[i];
        // A pixel buffer shorter than width × height × 4 is refused before the cache reads it.
        if (image.pixels.size() < std::size_t(image.width) * image.height * 4) return &glyph;
        entries[i] = cache_->add(image.pixels.data(), image.width, image.height);
        if (entries[i] < 0) return &glyph;
        glyph.ink[i] = inkOf<Ink>(image);
    }
    std::copy(std::begin(entries), std::end(entries), glyph.entries);
    glyph.state = Glyph::Mapped;
    return &glyph;
}

bool FontBase::getGlyphs(char32_t character, GlyphSet& out) {
    // A newline has no layers and moves down one line of the font's size.
    if (character == U'\n') {
        out.layerCount = 0;
        out.advanceX = 0;
        out.advanceY = size_;
        out.lineBreak = true;
        return true;
    }
    // Tab and carriage return give no glyph.
    if (character == U'\t' || character == U'\r') return false;
    const Glyph* glyph = glyphFor(character);
    if (!glyph || glyph->state != Glyph::Mapped) return false;
    int count = 0;
    std::uint16_t advance = 0;
    // Layers run up to the first -1 entry.
    for (; count < kMaxLayers && glyph->entries[count] >= 0; ++count) {
        const FontCache::Entry* entry = cache_->findEntry(glyph->entries[count]);
        if (!entry) return false;
        GlyphLayer& layer = out.layers[count];
        // Compared first so that an unchanged page is not assigned again.
        if (layer.texture != entry->page) layer.texture = entry->page;
        layer.x1 = entry->x1;
        layer.y1 = entry->y1;
        layer.x2 = entry->x2;
        layer.y2 = entry->y2;
        const Ink& ink = glyph->ink[count];
        // Ink edges are offsets within the layer image; adding the entry's corner turns them into
        // atlas texel coordinates.
        layer.inkX1 = std::uint16_t(entry->x1 + ink.left);
        layer.inkY1 = std::uint16_t(entry->y1 + ink.top);
        layer.inkX2 = std::uint16_t(entry->x1 + ink.right);
        layer.inkY2 = std::uint16_t(entry->y1 + ink.bottom);
        // The advance is the width of the widest layer.
        advance = std::max(advance, entry->width);
    }
    out.layerCount = count;
    out.advanceX = advance;
    out.advanceY = 0;
    out.lineBreak = false;
    return true;
}

std::uint16_t FontBase::measureCharWidth(char32_t character) {
    // Control characters add nothing to a width, to match getGlyphs, which draws none.
    if (character == U'\n' || character == U'\t' || character == U'\r') return 0;
    const Glyph* glyph = glyphFor(character);
    if (!glyph || glyph->state != Glyph::Mapped) return 0;
    std::uint16_t advance = 0;
    for (int i = 0; i < kMaxLayers && glyph->entries[i] >= 0; ++i) {
        const FontCache::Entry* entry = cache_->findEntry(glyph->entries[i]);
        if (!entry) return 0;
        advance = std::max(advance, entry->width);
    }
    return advance;
}

std::uint32_t FontBase::measureWidth(std::u16string_view text) {
    // A line of at most 2^32 characters, each at most 65535 wide, stays below 2^48; the
    // result saturates rather than wraps.
    std::uint64_t widest = 0, line = 0;
    // nextCharacter advances i itself.
    for (std::size_t i = 0; i < text.size();) {
        const char32_t c = nextCharacter(text, i);
        // Each newline closes a line, and the result is the widest line: "ab\nc" with 10-pixel
        // glyphs gives 20.
        if (c == U'\n') {
            widest = std::max(widest, line);
            line = 0;
            continue;
        }
        line += measureCharWidth(c);
    }
    return std::uint32_t(std::min<std::uint64_t>(std::max(widest, line), UINT32_MAX));
}

std::uint32_t FontBase::measureHeight(std::u16string_view text) {
    // One more line than there are newlines: "" is one line, and "a\n" is two.
    const auto lines = std::uint64_t(std::count(text.begin(), text.end(), u'\n')) + 1;
    return std::uint32_t(std::min<std::uint64_t>(lines * size_, UINT32_MAX));
}

} // namespace QvGraphics
