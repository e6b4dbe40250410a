// Text with a vertical colour gradient: two layers per character at the font's own size. The
// first takes the text colour; the second, drawn over it in the second colour, keeps the start
// alpha down to the split row and then fades towards the end alpha at the bottom.
#pragma once

#include "graphics/FontBase.h"

namespace QvGraphics {

class GradationFont : public FontBase {
public:
    // Empty without an engine, for a ratio outside 0 to 1, a size of 0 or larger than an atlas
    // page, or when no face can be opened.
    static std::shared_ptr<GradationFont> create(std::shared_ptr<IEngine> engine, const std::u16string& name,
                                                 std::uint16_t size, bool bold, bool italic, std::uint8_t startAlpha,
                                                 std::uint8_t endAlpha, float ratio);
    // The same over a face made by the caller (opened at `size`).
    static std::shared_ptr<GradationFont> create(std::shared_ptr<IEngine> engine, std::unique_ptr<IFontFace> face,
                                                 const std::u16string& name, std::uint16_t size, bool bold,
                                                 bool italic, std::uint8_t startAlpha, std::uint8_t endAlpha,
                                                 float ratio);

    int renderLayers(char32_t character, GlyphImage (&images)[kMaxLayers]) override;

    float getRatio() const { return ratio_; }
    std::uint8_t getStartAlpha() const { return startAlpha_; }
    std::uint8_t getEndAlpha() const { return endAlpha_; }

private:
    GradationFont(std::u16string name, std::uint16_t size, bool bold, bool italic, std::shared_ptr<FontCache> cache,
                  std::unique_ptr<IFontFace> face, std::uint8_t startAlpha, std::uint8_t endAlpha, float ratio)
        : FontBase(std::move(name), size, bold, italic, std::move(cache), std::move(face)),
          startAlpha_(startAlpha), endAlpha_(endAlpha), ratio_(ratio) {}

    std::uint8_t startAlpha_;
    std::uint8_t endAlpha_;
    float ratio_;
};

} // namespace QvGraphics
