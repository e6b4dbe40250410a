// Plain and gradation fonts over a fake rasteriser: the threefold averaging, the gradation
// rows, glyph sets, measurement, rendering once per character, and creation refusals.
#include <gtest/gtest.h>

#include <cmath>

#include "FakeFontFace.h"
#include "graphics/Font.h"
#include "graphics/GradationFont.h"
#include "graphics/NullEngine.h"

using namespace QvGraphics;
using namespace QvGraphicsTest;

namespace {

std::shared_ptr<Font> fakeFont(std::uint16_t size, std::uint32_t w3, std::uint32_t h3,
                               FakeFontFace::Calls* calls = nullptr) {
    return Font::create(std::make_shared<NullEngine>(), std::make_unique<FakeFontFace>(w3, h3, calls), u"Fake", size,
                        false, false);
}

// Alpha of texel (x, y) of a glyph layer, relative to its rectangle.
std::uint8_t alphaAt(const GlyphLayer& layer, int x, int y) {
    auto buffer = layer.texture->lock();
    const std::uint8_t a = buffer->pixelAt(layer.x1 + x, layer.y1 + y)[3];
    layer.texture->unlock();
    return a;
}

} // namespace

TEST(Font, ThreefoldGlyphIsAveragedDown) {
    // 31 x 47 in the large face becomes 10 x 15; the last column and the last two rows of the
    // large image fall outside the nine-pixel cells and are dropped.
    auto font = fakeFont(16, 31, 47);
    ASSERT_TRUE(font);
    GlyphSet set;
    ASSERT_TRUE(font->getGlyphs(U'A', set));
    ASSERT_EQ(set.layerCount, 1);
    const GlyphLayer& layer = set.layers[0];
    EXPECT_EQ(layer.x2 - layer.x1, 10);
    EXPECT_EQ(layer.y2 - layer.y1, 15);
    EXPECT_EQ(set.advanceX, 10);
    EXPECT_EQ(set.advanceY, 0);
    EXPECT_FALSE(set.lineBreak);
    // The fake ink leaves a one-pixel border: the corner cell sees 4 of 9 inked pixels.
    EXPECT_EQ(alphaAt(layer, 0, 0), 4 * 255 / 9);
    EXPECT_EQ(alphaAt(layer, 1, 0), 6 * 255 / 9);
    EXPECT_EQ(alphaAt(layer, 1, 1), 255);
    EXPECT_EQ(alphaAt(layer, 9, 14), 255);
    auto buffer = layer.texture->lock();
    const std::uint8_t* p = buffer->pixelAt(layer.x1 + 5, layer.y1 + 5);
    EXPECT_EQ(p[0] & p[1] & p[2], 0xFF) << "glyph pixels are white";
    layer.texture->unlock();
}

TEST(Font, LineBreakTabAndReturn) {
    auto font = fakeFont(20, 30, 60);
    GlyphSet set;
    ASSERT_TRUE(font->getGlyphs(U'\n', set));
    EXPECT_EQ(set.layerCount, 0);
    EXPECT_TRUE(set.lineBreak);
    EXPECT_EQ(set.advanceX, 0);
    EXPECT_EQ(set.advanceY, 20);
    EXPECT_FALSE(font->getGlyphs(U'\t', set));
    EXPECT_FALSE(font->getGlyphs(U'\r', set));
    EXPECT_FALSE(font->getGlyphs(U'x', set)) << "the face cannot lay it out";
    EXPECT_FALSE(font->getGlyphs(0x110000, set));
    EXPECT_EQ(font->getLineHeight(U'A'), 20);
}

TEST(Font, Measurement) {
    // Glyphs are 10 wide ("W" 20) and the size is 20.
    auto font = fakeFont(20, 30, 60);
    struct Case {
        std::u16string text;
        std::uint16_t width, height;
    };
    const Case cases[] = {
        {u"", 0, 20},
        {u"AB", 20, 20},
        {u"AB\nC", 20, 40},
        {u"W\nAAA", 30, 40},
        {u"A\tB", 20, 20},
        {u"A\rB\r", 20, 20},
        {u"\n\n", 0, 60},
        {u"AxB", 20, 20},
        {u"\U0001F600", 10, 20},        // one character outside the BMP, one glyph
        {u"\xD800" u"A\xDC00", 30, 20}, // unpaired surrogates read as U+FFFD
        {u"日本語", 30, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
        EXPECT_EQ(font->measureWidth(c.text), c.width);
        EXPECT_EQ(font->measureHeight(c.text), c.height);
    }
    EXPECT_EQ(font->measureCharWidth(U'W'), 20);
    EXPECT_EQ(font->measureCharWidth(U'\t'), 0);
    EXPECT_EQ(font->measureCharWidth(U'x'), 0);
}

TEST(Font, EachCharacterIsRasterisedOnce) {
    FakeFontFace::Calls calls;
    auto font = fakeFont(12, 18, 36, &calls);
    GlyphSet first, again;
    ASSERT_TRUE(font->getGlyphs(U'\U0001F600', first));
    for (int i = 0; i < 3; ++i) {
        font->measureWidth(u"\U0001F600\U0001F600 x x");
        ASSERT_TRUE(font->getGlyphs(U'\U0001F600', again));
    }
    EXPECT_EQ(calls.rendered[U'\U0001F600'], 1);
    EXPECT_EQ(calls.rendered[U' '], 1);
    EXPECT_EQ(calls.rendered.count(U'x'), 0u);
    EXPECT_EQ(calls.measures, 3) << "a character that failed is not tried again";
    EXPECT_EQ(again.layers[0].texture, first.layers[0].texture);
    EXPECT_EQ(again.layers[0].x1, first.layers[0].x1);
    EXPECT_EQ(font->getCache()->getPageCount(), 1u);
}

TEST(Font, CreationRefusals) {
    auto engine = std::make_shared<NullEngine>();
    const auto face = [] { return std::make_unique<FakeFontFace>(3, 3); };
    EXPECT_FALSE(Font::create(engine, face(), u"Fake", 0, false, false));
    EXPECT_FALSE(Font::create(engine, face(), u"Fake", 1025, false, false)) << "taller than an atlas page";
    EXPECT_TRUE(Font::create(engine, face(), u"Fake", 1024, false, false));
    EXPECT_FALSE(Font::create(engine, nullptr, u"Fake", 12, false, false));
    EXPECT_FALSE(Font::create(nullptr, face(), u"Fake", 12, false, false));
    EXPECT_FALSE(Font::create(nullptr, u"Arial", 12, false, false));

    auto font = Font::create(engine, face(), u"ＭＳ ゴシック", 12, true, false);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->getName(), u"ＭＳ ゴシック");
    EXPECT_EQ(font->getSize(), 12);
    EXPECT_TRUE(font->isBold());
    EXPECT_FALSE(font->isItalic());
}

TEST(Font, GlyphLargerThanAPageGetsAPageOfItsOwn) {
    // "W" is 3076 / 3 = 1025 columns, wider than a page; the others still share the first page.
    auto font = fakeFont(12, 1538, 36);
    GlyphSet w, a;
    ASSERT_TRUE(font->getGlyphs(U'A', a));
    ASSERT_TRUE(font->getGlyphs(U'W', w));
    EXPECT_EQ(w.layers[0].x2 - w.layers[0].x1, 1025);
    EXPECT_NE(w.layers[0].texture, a.layers[0].texture);
    EXPECT_EQ(font->measureWidth(u"WAW"), 1025 * 2 + 1538 / 3);
    EXPECT_EQ(alphaAt(w.layers[0], 500, 5), 255) << "the glyph's pixels are on its page";

    // Wider than the largest texture the device makes (8192 on the null engine): skipped,
    // before anything is rendered.
    FakeFontFace::Calls calls;
    auto huge = fakeFont(12, 12291, 36, &calls);
    EXPECT_FALSE(huge->getGlyphs(U'W', w));
    EXPECT_EQ(calls.renders, 0);
    EXPECT_EQ(huge->measureWidth(u"WAW"), 12291 / 3);
}

TEST(Font, MeasurementsDoNotWrapAt65536) {
    auto font = fakeFont(64, 159, 192); // glyphs 53 wide, "W" 106
    const std::u16string line(1400, u'W');
    std::u16string lines;
    for (int i = 0; i < 1100; ++i) lines += u"A\n";
    EXPECT_EQ(font->measureWidth(line), 1400u * 106);
    EXPECT_EQ(font->measureHeight(lines), 1101u * 64);
    EXPECT_EQ(font->measureWidth(line + u"\nA"), 1400u * 106);
}

TEST(GradationFont, RowsFadeBelowTheSplit) {
    struct Case {
        float ratio;
        std::uint8_t start, end;
        int row;
        std::uint8_t alpha;
    };
    // The fake glyph is 8 x 20 with ink on rows 1 to 18 (and columns 1 to 6).
    const Case cases[] = {
        {0.5f, 255, 0, 1, 255},  {0.5f, 255, 0, 10, 255}, // rows up to ratio x height keep the start alpha
        {0.5f, 255, 0, 11, 226}, {0.5f, 255, 0, 18, 28},  // then 255 - 255 (y - 10) / 9
        {0.0f, 255, 0, 1, 241},  {0.0f, 255, 0, 18, 13},  // ratio 0: only row 0 keeps it
        {0.0f, 0, 255, 18, 241}, {1.0f, 200, 0, 18, 200}, // rising; ratio 1 never fades
        {0.5f, 255, 0, 19, 0},                            // no ink, no alpha
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ratio " << c.ratio << " row " << c.row);
        auto font = GradationFont::create(std::make_shared<NullEngine>(), std::make_unique<FakeFontFace>(8, 20),
                                          u"Fake", 20, false, false, c.start, c.end, c.ratio);
        ASSERT_TRUE(font);
        GlyphSet set;
        ASSERT_TRUE(font->getGlyphs(U'A', set));
        ASSERT_EQ(set.layerCount, 2);
        EXPECT_EQ(set.advanceX, 8);
        EXPECT_EQ(set.layers[1].y2 - set.layers[1].y1, 20);
        EXPECT_EQ(alphaAt(set.layers[1], 3, c.row), c.alpha);
        EXPECT_EQ(alphaAt(set.layers[0], 3, c.row), c.row >= 1 && c.row <= 18 ? 255 : 0);
    }
}

TEST(GradationFont, RatioOutsideZeroToOneIsRefused) {
    auto engine = std::make_shared<NullEngine>();
    for (float ratio : {1.5f, -0.01f, 1.0001f, std::nanf("")}) {
        EXPECT_FALSE(GradationFont::create(engine, std::make_unique<FakeFontFace>(8, 20), u"Fake", 20, false, false,
                                           255, 0, ratio))
            << ratio;
    }
    for (float ratio : {0.0f, 1.0f}) {
        EXPECT_TRUE(GradationFont::create(engine, std::make_unique<FakeFontFace>(8, 20), u"Fake", 20, false, false,
                                          255, 0, ratio));
    }
    EXPECT_FALSE(GradationFont::create(engine, u"Arial", 12, false, false, 255, 0, 1.5f));
}

TEST(Font, TheLargestSizeDrawsWithRealFaces) {
    // These faces' lines are taller than their size, so at 1024 a glyph is taller than a page.
    auto engine = std::make_shared<NullEngine>();
    for (const char16_t* name : {u"DejaVu Sans", u"Liberation Sans", u"IPAGothic"}) {
        SCOPED_TRACE(std::string(name, name + std::char_traits<char16_t>::length(name)));
        auto plain = Font::create(engine, name, 1024, false, false);
        auto gradation = GradationFont::create(engine, name, 1024, false, false, 255, 0, 0.0f);
        ASSERT_TRUE(plain && gradation);
        for (FontBase* font : {static_cast<FontBase*>(plain.get()), static_cast<FontBase*>(gradation.get())}) {
            GlyphSet set;
            ASSERT_TRUE(font->getGlyphs(U'M', set));
            EXPECT_GE(set.layers[0].y2 - set.layers[0].y1, 1024);
            EXPECT_GT(font->measureWidth(u"M"), 500u);
        }
    }
}

TEST(Font, MeasuresAsciiAndJapaneseWithARealFace) {
    // The fixed-pitch Japanese gothic: full-width characters one size wide, Latin half.
    auto engine = std::make_shared<NullEngine>();
    auto plain = Font::create(engine, u"ＭＳ ゴシック", 12, false, false);
    auto gradation = GradationFont::create(engine, u"ＭＳ ゴシック", 12, false, false, 255, 0, 0.0f);
    ASSERT_TRUE(plain && gradation);
    for (FontBase* font : {static_cast<FontBase*>(plain.get()), static_cast<FontBase*>(gradation.get())}) {
        EXPECT_EQ(font->measureWidth(u"日本語"), 36);
        EXPECT_EQ(font->measureWidth(u"abc"), 18);
        EXPECT_EQ(font->measureWidth(u"日本\nabcdefgh"), 48);
        EXPECT_EQ(font->measureWidth(u"Score:\t100"), 54);
        EXPECT_EQ(font->measureHeight(u"日本\nabc"), 24);
        EXPECT_EQ(font->measureCharWidth(U'ア'), 12);
        GlyphSet set;
        ASSERT_TRUE(font->getGlyphs(U'漢', set));
        EXPECT_GE(set.layers[0].y2 - set.layers[0].y1, 12) << "the glyph box is the face's cell";
    }
    // A proportional face gives a narrow "i" and a wide "W".
    auto arial = Font::create(engine, u"Arial", 20, false, false);
    ASSERT_TRUE(arial);
    EXPECT_LT(arial->measureCharWidth(U'i') * 2, arial->measureCharWidth(U'W'));
    EXPECT_EQ(arial->measureWidth(u"iW"), arial->measureCharWidth(U'i') + arial->measureCharWidth(U'W'));
}
