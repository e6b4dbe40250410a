// What both kinds of font share: name, size and style, the glyph map from characters to atlas
// entries, glyph look-up with rendering on first use, and measurement.
#pragma once

#include <array>
#include <vector>

#include "graphics/FontCache.h"
#include "graphics/IFont.h"
#include "graphics/IFontFace.h"

namespace QvGraphics {

// One rendered layer of a glyph: white BGRA pixels with the coverage in alpha, `width` × 4
// bytes per row.
struct GlyphImage {
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::vector<std::uint8_t> pixels;
};

class FontBase : public IFont {
public:
    static constexpr int kMaxLayers = 4;

    const std::u16string& getName() const override { return name_; }
    std::uint16_t getSize() const override { return size_; }
    bool isBold() const override { return bold_; }
    bool isItalic() const override { return italic_; }
    std::uint32_t measureWidth(std::u16string_view text) override;
    std::uint16_t measureCharWidth(char32_t character) override;
    std::uint32_t measureHeight(std::u16string_view text) override;
    std::uint16_t getLineHeight(char32_t) override { return size_; }
    bool getGlyphs(char32_t character, GlyphSet& out) override;

    // Draws the character's layers into `images`; the number of layers, 0 on failure.
    virtual int renderLayers(char32_t character, GlyphImage (&images)[kMaxLayers]) = 0;

    const std::shared_ptr<FontCache>& getCache() const { return cache_; }

protected:
    // A new atlas for a font of `size`; empty without an engine or when a line of that size
    // would not fit on an atlas page.
    static std::shared_ptr<FontCache> createCache(std::shared_ptr<IEngine> engine, std::uint16_t size);

    FontBase(std::u16string name, std::uint16_t size, bool bold, bool italic, std::shared_ptr<FontCache> cache,
             std::unique_ptr<IFontFace> face)
        : name_(std::move(name)), size_(size), bold_(bold), italic_(italic), cache_(std::move(cache)),
          face_(std::move(face)) {}

    // The extent of the character in the face the font was made with.
    bool measureGlyph(char32_t character, std::uint32_t& width, std::uint32_t& height) {
        return face_->measure(character, width, height);
    }
    // The character in that face, `width` × `height` coverage bytes of its extent.
    bool renderGlyph(char32_t character, std::vector<std::uint8_t>& coverage, std::uint32_t width,
                     std::uint32_t height) {
        coverage.assign(std::size_t(width) * height, 0);
        return face_->render(character, coverage.data(), width, height);
    }

private:
    // A character's atlas entries, one per layer (-1 past the last). A character that could
    // not be rendered or stored is remembered as failed, so it is not rendered again per frame.
    struct Ink {
        std::uint16_t left = 0, top = 0, right = 0, bottom = 0; // within the layer image
    };
    struct Glyph {
        enum : std::uint8_t { Unknown, Mapped, Failed } state = Unknown;
        std::int32_t entries[kMaxLayers] = {-1, -1, -1, -1};
        Ink ink[kMaxLayers];
    };
    using Block = std::array<Glyph, 256>;

    Glyph* glyphFor(char32_t character);

    std::u16string name_;
    std::uint16_t size_;
    bool bold_;
    bool italic_;
    std::shared_ptr<FontCache> cache_;
    std::unique_ptr<IFontFace> face_;
    std::vector<std::unique_ptr<Block>> glyphs_; // by code point / 256, made as characters appear
};

} // namespace QvGraphics
