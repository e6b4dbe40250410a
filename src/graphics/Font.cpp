// Plain fonts: threefold rendering averaged down 3 × 3.
#include "graphics/Font.h"

namespace QvGraphics {

std::shared_ptr<Font> Font::create(std::shared_ptr<IEngine> engine, const std::u16string& name, std::uint16_t size,
                                   bool bold, bool italic) {
    // Fails before any face is opened. The face is opened at three times the size because
    // renderLayers averages 3 × 3 blocks, so size 16 opens a 48-pixel face.
    if (!engine || size == 0) return nullptr;
    return create(std::move(engine), openFontFace(name, std::uint32_t(size) * 3, bold, italic), name, size, bold,
                  italic);
}

std::shared_ptr<Font> Font::create(std::shared_ptr<IEngine> engine, std::unique_ptr<IFontFace> face,
                                   const std::u16string& name, std::uint16_t size, bool bold, bool italic) {
    // The cache is made before the face is checked so that either failure returns empty;
    // createCache also refuses a size taller than an atlas page.
    auto cache = createCache(std::move(engine), size);
    if (!face || !cache) return nullptr;
    return std::shared_ptr<Font>(new Font(name, size, bold, italic, std::move(cache), std::move(face)));
}

int Font::renderLayers(char32_t character, GlyphImage (&images)[kMaxLayers]) {
    std::uint32_t w3 = 0, h3 = 0;
    if (!measureGlyph(character, w3, h3)) return 0;
    // Integer division drops the last one or two columns or rows when the large extent is not a
    // multiple of 3: 50 × 49 gives 16 × 16.
    const std::uint32_t w = w3 / 3, h = h3 / 3;
    // Refused before anything is allocated for it: the atlas could not take it anyway.
    if (w > getCache()->getMaxWidth() || h > getCache()->getMaxHeight()) return 0;
    std::vector<std::uint8_t> coverage;
    if (!renderGlyph(character, coverage, w3, h3)) return 0;

    GlyphImage& image = images[0];
    image.width = std::uint16_t(w);
    image.height = std::uint16_t(h);
    // Every byte starts at 0xFF, so the colour stays white and only alpha is written below.
    image.pixels.assign(std::size_t(w) * h * 4, 0xFF);
    for (std::uint32_t y = 0; y < h; ++y) {
        const std::uint8_t* rows[3] = {&coverage[(3 * y) * w3], &coverage[(3 * y + 1) * w3],
                                       &coverage[(3 * y + 2) * w3]};
        std::uint8_t* out = &image.pixels[std::size_t(y) * w * 4];
        for (std::uint32_t x = 0; x < w; ++x) {
            unsigned sum = 0;
            // Adds the nine coverage bytes of the 3 × 3 block from three source rows. The sum is
            // at most 2295, and dividing by 9 brings it back to 0..255.
            for (const std::uint8_t* row : rows) sum += row[3 * x] + row[3 * x + 1] + row[3 * x + 2];
            out[4 * x + 3] = std::uint8_t(sum / 9);
        }
    }
    return 1;
}

} // namespace QvGraphics
