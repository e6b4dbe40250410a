// A font as the canvas and the scripts use it: measuring text and the glyph images of each
// character, packed in atlas textures. Text is UTF-16 and read by code point: a surrogate pair
// is one character, an unpaired surrogate reads as U+FFFD.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "graphics/ITexture.h"

namespace QvGraphics {

// One image of a glyph: a rectangle x1, y1 to x2, y2 (texels) of an atlas page, and the part
// of it that has ink (inkX1, inkY1 to inkX2, inkY2; empty when the image is blank), which a
// drawing that leaves transparent pixels alone may draw instead of the whole rectangle.
struct GlyphLayer {
    std::shared_ptr<ITexture> texture;
    std::uint16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::uint16_t inkX1 = 0, inkY1 = 0, inkX2 = 0, inkY2 = 0;
};

// What drawing one character needs: up to four layers drawn over each other, and how far the
// pen moves afterwards. A line break has no layers and sends the pen back to the line start.
struct GlyphSet {
    int layerCount = 0;
    std::uint16_t advanceX = 0;
    std::uint16_t advanceY = 0;
    bool lineBreak = false;
    GlyphLayer layers[4];
};

class IFont {
public:
    virtual ~IFont() = default;
    virtual const std::u16string& getName() const = 0;
    // The line height in pixels.
    virtual std::uint16_t getSize() const = 0;
    virtual bool isBold() const = 0;
    virtual bool isItalic() const = 0;
    // Width of the widest line ("\n" ends a line); characters without glyphs add nothing.
    // Measured in 32 bits: a long text is wider than 16 bits hold.
    virtual std::uint32_t measureWidth(std::u16string_view text) = 0;
    // Advance of one character; 0 when it has no glyphs.
    virtual std::uint16_t measureCharWidth(char32_t character) = 0;
    // The size times the number of lines.
    virtual std::uint32_t measureHeight(std::u16string_view text) = 0;
    virtual std::uint16_t getLineHeight(char32_t character) = 0;
    // The character's glyph images, rendered and packed on first use; false for tab, carriage
    // return and characters that cannot be rendered or stored.
    virtual bool getGlyphs(char32_t character, GlyphSet& out) = 0;
};

// The code point at `i`, moving `i` past it.
inline char32_t nextCharacter(std::u16string_view text, std::size_t& i) {
    const char32_t c = text[i++];
    if (c < 0xD800 || c > 0xDFFF) return c;
    if (c <= 0xDBFF && i < text.size() && text[i] >= 0xDC00 && text[i] <= 0xDFFF)
        return 0x10000 + ((c - 0xD800) << 10) + (text[i++] - 0xDC00);
    return 0xFFFD;
}

} // namespace QvGraphics
