// Plain antialiased text: each character is rendered at three times the size and averaged
// down 3 × 3, which gives smooth edges for the cost of rasterising it once at nine times the
// pixels.
#pragma once

#include "graphics/FontBase.h"

namespace QvGraphics {

class Font : public FontBase {
public:
    // Empty without an engine, for a size of 0 or larger than an atlas page, or when no face
    // can be opened.
    static std::shared_ptr<Font> create(std::shared_ptr<IEngine> engine, const std::u16string& name,
                                        std::uint16_t size, bool bold, bool italic);
    // The same over a face made by the caller (opened at three times `size`).
    static std::shared_ptr<Font> create(std::shared_ptr<IEngine> engine, std::unique_ptr<IFontFace> face,
                                        const std::u16string& name, std::uint16_t size, bool bold, bool italic);

    int renderLayers(char32_t character, GlyphImage (&images)[kMaxLayers]) override;

private:
    Font(std::u16string name, std::uint16_t size, bool bold, bool italic, std::shared_ptr<FontCache> cache,
         std::unique_ptr<IFontFace> face)
        : FontBase(std::move(name), size, bold, italic, std::move(cache), std::move(face)) {}
};

} // namespace QvGraphics
