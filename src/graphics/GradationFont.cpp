// Gradation fonts: a plain layer and a layer whose alpha fades row by row.
#include "graphics/GradationFont.h"

namespace QvGraphics {

// Rejects a missing engine, a size of 0 and a ratio outside 0 to 1 before any face is opened; a
// NaN ratio fails both comparisons and is rejected too.
std::shared_ptr<GradationFont> GradationFont::create(std::shared_ptr<IEngine> engine, const std::u16string& name,
                                                     std::uint16_t size, bool bold, bool italic,
                                                     std::uint8_t startAlpha, std::uint8_t endAlpha, float ratio) {
    if (!engine || size == 0 || !(ratio >= 0.0f && ratio <= 1.0f)) return nullptr;
    return create(std::move(engine), openFontFace(name, size, bold, italic), name, size, bold, italic, startAlpha,
                  endAlpha, ratio);
}

std::shared_ptr<GradationFont> GradationFont::create(std::shared_ptr<IEngine> engine, std::unique_ptr<IFontFace> face,
                                                     const std::u16string& name, std::uint16_t size, bool bold,
                                                     bool italic, std::uint8_t startAlpha, std::uint8_t endAlpha,
                                                     float ratio) {
    // Repeats the ratio check because callers can reach this overload directly with their own
    // face.
    if (!face || !(ratio >= 0.0f && ratio <= 1.0f)) return nullptr;
    auto cache = createCache(std::move(engine), size);
    if (!cache) return nullptr;
    return std::shared_ptr<GradationFont>(new GradationFont(name, size, bold, italic, std::move(cache),
                                                            std::move(face), startAlpha, endAlpha, ratio));
}

int GradationFont::renderLayers(char32_t character, GlyphImage (&images)[kMaxLayers]) {
    std::uint32_t w = 0, h = 0;
    if (!measureGlyph(character, w, h)) return 0;
    // A glyph wider or taller than the cache's largest slot gives 0 layers instead of being drawn.
    if (w > getCache()->getMaxWidth() || h > getCache()->getMaxHeight()) return 0;
    // Both layers come from the same drawing of the character.
    std::vector<std::uint8_t> coverage;
    if (!renderGlyph(character, coverage, w, h)) return 0;

    // The last row that keeps the start alpha; for example h = 20 and ratio 0.5 give split 10, so
    // rows 0 to 10 stay at startAlpha_.
    const float split = ratio_ * float(h);
    for (GlyphImage* image : {&images[0], &images[1]}) {
        image->width = std::uint16_t(w);
        image->height = std::uint16_t(h);
        // All four bytes of every pixel start at 0xFF; only the alpha byte (offset 3) is rewritten
        // below.
        image->pixels.assign(std::size_t(w) * h * 4, 0xFF);
    }
    for (std::uint32_t y = 0; y < h; ++y) {
        float rowAlpha = startAlpha_;
        // Rows after the split fade linearly and reach endAlpha_ exactly at row h - 1. With h =
        // 20, split 10, start 255 and end 0, row 15 gets 255 - 255 * 5 / 9 ≈ 113. The divisor is
        // positive whenever y > split, since y ≤ h - 1. The difference is taken as int, so an end
        // below the start gives a negative slope.
        if (float(y) > split)
            rowAlpha = startAlpha_ + float(endAlpha_ - startAlpha_) * (float(y) - split) / (float(h) - 1.0f - split);
        for (std::uint32_t x = 0; x < w; ++x) {
            const std::uint8_t ink = coverage[std::size_t(y) * w + x];
            const std::size_t at = (std::size_t(y) * w + x) * 4 + 3;
            images[0].pixels[at] = ink;
            // The fade is scaled by the glyph's coverage: ink 128 at row alpha 113.3 gives 56.
            images[1].pixels[at] = std::uint8_t(rowAlpha * float(ink) / 255.0f);
        }
    }
    return 2;
}

} // namespace QvGraphics
