// The FreeType/fontconfig rasteriser: Windows face names mapped to installed faces, the cell
// height, ink inside the box, synthesised styles, per-character fallback, and fonts given as
// bytes (the packages that scripts/install-deps.sh installs are expected here).
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <numeric>

#include "graphics/IFontFace.h"

using namespace QvGraphics;

namespace {

struct Ink {
    std::vector<std::uint8_t> coverage;
    std::uint32_t width = 0, height = 0;

    unsigned long total() const { return std::accumulate(coverage.begin(), coverage.end(), 0ul); }
    // Mean x of the ink in rows [from, to).
    double centre(std::uint32_t from, std::uint32_t to) const {
        double sum = 0, weight = 0;
        for (std::uint32_t y = from; y < to; ++y)
            for (std::uint32_t x = 0; x < width; ++x) {
                sum += double(x) * coverage[y * width + x];
                weight += coverage[y * width + x];
            }
        return weight > 0 ? sum / weight : -1;
    }
};

Ink draw(IFontFace& face, char32_t c) {
    Ink ink;
    if (!face.measure(c, ink.width, ink.height)) return ink;
    ink.coverage.assign(std::size_t(ink.width) * ink.height, 0xCD);
    if (!face.render(c, ink.coverage.data(), ink.width, ink.height)) ink.coverage.clear();
    return ink;
}

std::vector<std::uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

TEST(FontFace, WindowsNamesMapToInstalledFaces) {
    struct Case {
        std::u16string name;
        const char* family;
    };
    const Case cases[] = {
        {u"ＭＳ ゴシック", "IPAGothic"},    {u"MS Gothic", "IPAGothic"},      {u"ＭＳ Ｐゴシック", "IPAPGothic"},
        {u"MS PGothic", "IPAPGothic"},      {u"MS UI Gothic", "IPAPGothic"},  {u"メイリオ", "IPAPGothic"},
        {u"Meiryo", "IPAPGothic"},          {u"ＭＳ 明朝", "IPAMincho"},      {u"MS Mincho", "IPAMincho"},
        {u"ＭＳ Ｐ明朝", "IPAPMincho"},     {u"ＨＧ明朝Ｅ", "IPAPMincho"},    {u"Arial", "Liberation Sans"},
        {u"Times New Roman", "Liberation Serif"}, {u"Courier New", "Liberation Mono"},
        {u"IPAGothic", "IPAGothic"},        {u"dejavu sans", "DejaVu Sans"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.family);
        auto face = openFontFace(c.name, 24, false, false);
        ASSERT_TRUE(face);
        EXPECT_EQ(face->getFamily(), c.family);
    }
    for (std::u16string name : {u"No Such Face At All", u"", u"\xD800"}) {
        auto face = openFontFace(name, 24, false, false);
        ASSERT_TRUE(face) << "a name alone never fails";
        EXPECT_FALSE(face->getFamily().empty());
    }
    EXPECT_FALSE(openFontFace(u"Arial", 0, false, false));
}

TEST(FontFace, CellHeightAdvancesAndInkInsideTheBox) {
    auto gothic = openFontFace(u"ＭＳ ゴシック", 36, false, false);
    ASSERT_TRUE(gothic);
    // The fixed-pitch Japanese face: full-width characters one cell wide, Latin half.
    const Ink kana = draw(*gothic, U'あ'), latin = draw(*gothic, U'A'), space = draw(*gothic, U' ');
    // Sizes are character heights (em); the cell adds the face's own spacing.
    EXPECT_GE(kana.height, 36u);
    EXPECT_LE(kana.height, 36u * 6 / 5);
    EXPECT_EQ(latin.height, kana.height);
    EXPECT_EQ(kana.width, 36u);
    EXPECT_EQ(latin.width, 18u);
    EXPECT_EQ(space.width, 18u);
    EXPECT_GT(kana.total(), 36ul * 36 * 255 / 20) << "ink covers a fair part of the cell";
    EXPECT_EQ(space.total(), 0ul) << "and the box is cleared first";
    // The ink of "_" lies low in the cell, that of the overline high.
    const Ink low = draw(*gothic, U'_'), high = draw(*gothic, U'‾');
    auto firstInkRow = [](const Ink& ink) {
        for (std::uint32_t y = 0; y < ink.height; ++y)
            for (std::uint32_t x = 0; x < ink.width; ++x)
                if (ink.coverage[y * ink.width + x]) return y;
        return ink.height;
    };
    EXPECT_GT(firstInkRow(low), kana.height * 3 / 4);
    EXPECT_LT(firstInkRow(high), kana.height / 4);
}

TEST(FontFace, BoldAndItalicAreSynthesisedWhenTheFaceHasNone) {
    for (std::u16string name : {u"ＭＳ ゴシック", u"Arial"}) {
        auto regular = openFontFace(name, 48, false, false);
        auto bold = openFontFace(name, 48, true, false);
        auto italic = openFontFace(name, 48, false, true);
        ASSERT_TRUE(regular && bold && italic);
        const Ink r = draw(*regular, U'l'), b = draw(*bold, U'l'), i = draw(*italic, U'l');
        EXPECT_GT(b.total(), r.total() * 5 / 4);
        // A slanted stroke's ink moves right at the top, compared with the upright one.
        const std::uint32_t half = r.height / 2;
        const auto lean = [half](const Ink& ink) { return ink.centre(0, half) - ink.centre(half, ink.height); };
        EXPECT_GT(lean(i) - lean(r), 2.0);
    }
}

TEST(FontFace, CharactersTheFaceLacksComeFromAnotherFace) {
    auto latin = openFontFace(u"Arial", 24, false, false);
    ASSERT_TRUE(latin);
    EXPECT_EQ(latin->getFamily(), "Liberation Sans");
    const Ink kana = draw(*latin, U'漢');
    EXPECT_EQ(kana.height, draw(*latin, U'A').height) << "one cell for the whole font";
    EXPECT_EQ(kana.width, 24u);
    EXPECT_GT(kana.total(), 0ul);
    // A code point no installed face has still measures and draws (a missing-glyph box or nothing).
    const Ink none = draw(*latin, U'\U0010FFFD');
    EXPECT_EQ(none.height, kana.height);
    EXPECT_EQ(none.coverage.size(), std::size_t(none.width) * none.height);
}

TEST(FontFace, BrokenFontDataIsRefused) {
    const auto dejavu = readFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    ASSERT_GT(dejavu.size(), 10000u) << "fonts-dejavu-core is installed by scripts/install-deps.sh";
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<std::uint8_t> zeroedTables = dejavu;
    std::fill(zeroedTables.begin() + 12, zeroedTables.begin() + 12 + 16 * 10, 0);
    const Case cases[] = {
        {"empty", {}},
        {"text", {'h', 'e', 'l', 'l', 'o'}},
        {"truncated to half", {dejavu.begin(), dejavu.begin() + dejavu.size() / 2}},
        {"truncated by one byte", {dejavu.begin(), dejavu.end() - 1}},
        {"header only", {dejavu.begin(), dejavu.begin() + 12}},
        {"table directory zeroed", zeroedTables},
        {"collection header claiming many faces", {'t', 't', 'c', 'f', 0, 1, 0, 0, 0x7F, 0xFF, 0xFF, 0xFF}},
    };
    for (const Case& c : cases) EXPECT_EQ(registerFontData(c.bytes), 0) << c.what;
    EXPECT_EQ(registerFontData(dejavu), 1);
}

// A program that registers its font every frame must not keep a copy per call.
TEST(FontFace, RegisteringTheSameFileAgainKeepsOneCopy) {
    const auto dejavu = readFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    ASSERT_GT(dejavu.size(), 10000u);
    ASSERT_EQ(registerFontData(dejavu), 1);
    const std::size_t faces = registeredFontFaces();
    for (int frame = 0; frame < 100; ++frame) EXPECT_EQ(registerFontData(dejavu), 1);
    EXPECT_EQ(registeredFontFaces(), faces);
    // Different bytes are a different file, even when only one byte differs.
    auto changed = dejavu;
    changed[changed.size() - 1] ^= 0x01;
    if (registerFontData(changed) == 1) {
        EXPECT_EQ(registeredFontFaces(), faces + 1);
    }
}
