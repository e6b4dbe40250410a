// The text rasteriser behind the fonts: a face opened by name at a pixel height that measures
// one character and draws its coverage. The backend (graphics/ft/) defines the factories.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace QvGraphics {

class IFontFace {
public:
    virtual ~IFontFace() = default;
    // The family name of the face that was opened (the first choice, before per-character fallback).
    virtual std::string getFamily() const = 0;
    // Extent of the character drawn alone: its advance and the face's cell height (ascent plus
    // descent), in pixels. False when no face can lay the character out.
    virtual bool measure(char32_t character, std::uint32_t& width, std::uint32_t& height) = 0;
    // Draws the character's coverage (0 background, 255 ink) with its cell's top left at (0, 0)
    // into `coverage`, `width` × `height` bytes, cleared first; ink outside the box is cut off.
    virtual bool render(char32_t character, std::uint8_t* coverage, std::uint32_t width, std::uint32_t height) = 0;
};

// Opens the registered or installed face that best matches `name` with a character height (em)
// of `pixelHeight` pixels. Common Windows face names map to installed faces of the same kind; an
// unknown name gets the closest match there is, so only a machine without any usable font (or
// a height of 0) gives an empty result. Bold and italic come from the face's styles or are
// synthesised.
std::unique_ptr<IFontFace> openFontFace(const std::u16string& name, std::uint32_t pixelHeight, bool bold, bool italic);

// Makes the faces of a font file held in memory (TrueType, OpenType, collections) usable by
// their family names for the rest of the process. Returns the number of faces accepted; 0 for
// data that is not a usable font.
// Registering the same bytes again adds nothing and returns the number accepted the first time.
int registerFontData(std::vector<std::uint8_t> bytes);

// How many faces are registered from memory.
std::size_t registeredFontFaces();
// Drops every face registered from memory (faces already open keep their data). For test and
// fuzzing harnesses that register many files in one process.
void forgetRegisteredFonts();

} // namespace QvGraphics
