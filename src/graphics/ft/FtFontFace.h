// The text rasteriser over FreeType, with fontconfig to find faces by name. This file pair is
// the only code that includes FreeType or fontconfig headers.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "graphics/IFontFace.h"

namespace QvGraphics::Ft {

struct SizedFace;
struct FaceSource;

class FtFontFace : public IFontFace {
public:
    // Empty when no face can be opened or the height is 0.
    static std::unique_ptr<FtFontFace> open(const std::u16string& name, std::uint32_t pixelHeight, bool bold,
                                            bool italic);
    ~FtFontFace() override;

    std::string getFamily() const override { return family_; }
    bool measure(char32_t character, std::uint32_t& width, std::uint32_t& height) override;
    bool render(char32_t character, std::uint8_t* coverage, std::uint32_t width, std::uint32_t height) override;

private:
    FtFontFace(std::unique_ptr<SizedFace> primary, std::uint32_t pixelHeight, bool bold, bool italic);
    // The face that has the character (the primary first, then an installed face that covers
    // it) and the glyph index in it; the primary's missing-glyph box when none has it.
    SizedFace& faceFor(char32_t character, unsigned& glyph);
    SizedFace* fallbackFor(char32_t character);
    // Loads and styles the glyph into the face's slot; false on a FreeType error.
    bool load(SizedFace& face, unsigned glyph);

    std::vector<std::unique_ptr<SizedFace>> faces_; // [0] is the face asked for
    std::unordered_map<char32_t, std::pair<std::size_t, unsigned>> chosen_;
    std::string family_;
    std::uint32_t pixelHeight_;
    std::uint32_t cellHeight_ = 0;
    std::uint32_t ascent_ = 0;
    bool bold_;
    bool italic_;
};

} // namespace QvGraphics::Ft
