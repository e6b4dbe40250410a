// Canvas.drawText on the null engine: glyph quads where the pen puts them, line breaks, tabs,
// stretching onto a rectangle, the two colours of layered glyphs, and one draw for a run of
// glyphs on one atlas page.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "FakeFontFace.h"
#include "RecordedDraws.h"
#include "graphics/Canvas.h"
#include "graphics/Font.h"
#include "graphics/GradationFont.h"
#include "graphics/NullEngine.h"

using namespace QvGraphics;
using namespace QvGraphicsTest;

namespace {

constexpr Color kRed = 0xFFFF0000, kBlue = 0xFF0000FF;

struct Quad {
    float x1, y1, x2, y2;
    Color color;
};

// The quads of every draw: four corners each when indexed, six vertices each as a list.
std::vector<Quad> quads(const NullEngine& engine) {
    std::vector<Quad> out;
    for (const auto& draw : engine.draws) {
        const std::vector<Vertex2d> v = recordedVertices(draw);
        const std::size_t step = draw.indexed ? 4 : 6;
        for (std::size_t i = 0; i + step <= v.size(); i += step)
            out.push_back({v[i].x, v[i].y, v[i + 2].x, v[i + 2].y, v[i].color});
    }
    return out;
}

// A font that counts the glyph lookups it answers, and whose size can be changed to stand for
// another font at the same address.
class CountingFont : public IFont {
public:
    explicit CountingFont(std::shared_ptr<IFont> font) : font_(std::move(font)) { size_ = font_->getSize(); }
    const std::u16string& getName() const override { return font_->getName(); }
    std::uint16_t getSize() const override { return size_; }
    bool isBold() const override { return font_->isBold(); }
    bool isItalic() const override { return font_->isItalic(); }
    std::uint32_t measureWidth(std::u16string_view text) override { return font_->measureWidth(text); }
    std::uint16_t measureCharWidth(char32_t c) override { return font_->measureCharWidth(c); }
    std::uint32_t measureHeight(std::u16string_view text) override { return font_->measureHeight(text); }
    std::uint16_t getLineHeight(char32_t c) override { return font_->getLineHeight(c); }
    bool getGlyphs(char32_t c, GlyphSet& out) override {
        ++lookups;
        return font_->getGlyphs(c, out);
    }

    int lookups = 0;
    std::uint16_t size_ = 0;

private:
    std::shared_ptr<IFont> font_;
};

class CanvasText : public ::testing::Test {
protected:
    void SetUp() override {
        // Glyphs are 10 x 20 ("W" 20 x 20) in a size-20 font.
        font = Font::create(engine, std::make_unique<FakeFontFace>(30, 60), u"Fake", 20, false, false);
        canvas = Canvas::create(engine, 200, 200);
        ASSERT_TRUE(font && canvas);
    }
    std::vector<Quad> drawn(std::u16string_view text, Placement placement, IFont* with = nullptr,
                            int blend = ALPHACOPY) {
        engine->draws.clear();
        canvas->begin();
        EXPECT_TRUE(canvas->drawText(with ? with : font.get(), text, placement, blend, kRed, kBlue));
        canvas->end();
        return quads(*engine);
    }

    std::shared_ptr<NullEngine> engine = std::make_shared<NullEngine>();
    std::shared_ptr<Font> font;
    std::shared_ptr<Canvas> canvas;
};

} // namespace

TEST_F(CanvasText, PenAdvancesAndLineBreaks) {
    const auto q = drawn(u"AW\n\tA", {Placement::POSITION, 5, 7});
    ASSERT_EQ(q.size(), 3u) << "the tab draws nothing";
    EXPECT_FLOAT_EQ(q[0].x1, 4.5f);
    EXPECT_FLOAT_EQ(q[0].y1, 6.5f);
    EXPECT_FLOAT_EQ(q[0].x2, 14.5f);
    EXPECT_FLOAT_EQ(q[0].y2, 26.5f);
    EXPECT_FLOAT_EQ(q[1].x1, 14.5f);
    EXPECT_FLOAT_EQ(q[1].x2, 34.5f);
    EXPECT_FLOAT_EQ(q[2].x1, 4.5f) << "back to the left edge";
    EXPECT_FLOAT_EQ(q[2].y1, 26.5f) << "one size lower";
    for (const Quad& quad : q) EXPECT_EQ(quad.color, kRed);
    EXPECT_EQ(engine->draws.size(), 1u) << "glyphs of one page merge into one draw";
}

TEST_F(CanvasText, RectangleTwiceTheTextSizeDoublesEverything) {
    // "AW\nA" measures 30 x 40.
    const auto q = drawn(u"AW\nA", {Placement::STRETCH, 0, 0, 60, 80});
    ASSERT_EQ(q.size(), 3u);
    EXPECT_FLOAT_EQ(q[0].x2 - q[0].x1, 20.0f);
    EXPECT_FLOAT_EQ(q[0].y2 - q[0].y1, 40.0f);
    EXPECT_FLOAT_EQ(q[1].x1, 19.5f);
    EXPECT_FLOAT_EQ(q[1].x2, 59.5f);
    EXPECT_FLOAT_EQ(q[2].x1, -0.5f);
    EXPECT_FLOAT_EQ(q[2].y1, 39.5f);
}

TEST_F(CanvasText, SecondColourGoesToTheUpperLayers) {
    auto gradation = GradationFont::create(engine, std::make_unique<FakeFontFace>(8, 20), u"Fake", 20, false, false,
                                           255, 0, 0.0f);
    const auto q = drawn(u"AB", {Placement::POSITION, 0, 0}, gradation.get());
    ASSERT_EQ(q.size(), 4u);
    EXPECT_EQ(q[0].color, kRed);
    EXPECT_EQ(q[1].color, kBlue);
    EXPECT_FLOAT_EQ(q[1].x1, q[0].x1) << "layers lie over each other";
    EXPECT_EQ(q[2].color, kRed);
    EXPECT_FLOAT_EQ(q[2].x1, q[0].x1 + 8);
}

TEST_F(CanvasText, OnlyInkIsDrawnWhereBlankTexelsChangeNothing) {
    // The gradation glyph is 8 x 20 with ink from (1, 1) to (7, 19); a space is blank.
    auto gradation = GradationFont::create(engine, std::make_unique<FakeFontFace>(8, 20), u"Fake", 20, false, false,
                                           255, 0, 0.5f);
    for (int blend : {NORMAL, ADD, SUB}) {
        const auto q = drawn(u"A A", {Placement::POSITION, 10, 0}, gradation.get(), blend);
        ASSERT_EQ(q.size(), 4u) << "two layers of two glyphs, nothing for the space";
        EXPECT_FLOAT_EQ(q[0].x1, 10.5f);
        EXPECT_FLOAT_EQ(q[0].y1, 0.5f);
        EXPECT_FLOAT_EQ(q[0].x2, 16.5f);
        EXPECT_FLOAT_EQ(q[0].y2, 18.5f);
        EXPECT_FLOAT_EQ(q[2].x1, 26.5f) << "the space still advances";
    }
    // Blends that write transparent texels too, and stretched text, draw whole glyph boxes.
    EXPECT_EQ(drawn(u"A A", {Placement::POSITION, 10, 0}, gradation.get(), NONE).size(), 6u);
    const auto whole = drawn(u"A", {Placement::POSITION, 10, 0}, gradation.get(), COLORCOPY);
    EXPECT_FLOAT_EQ(whole[0].x1, 9.5f);
    EXPECT_FLOAT_EQ(whole[0].x2, 17.5f);
    EXPECT_EQ(drawn(u"A A", {Placement::STRETCH, 0, 0, 24, 20}, gradation.get(), NORMAL).size(), 6u);
}

TEST_F(CanvasText, RefusalsAndNothingToDraw) {
    EXPECT_FALSE(canvas->drawText(font.get(), u"A", {}, kRed, kBlue)) << "not drawing";
    canvas->begin();
    EXPECT_FALSE(canvas->drawText(nullptr, u"A", {}, kRed, kBlue));
    EXPECT_TRUE(canvas->drawText(font.get(), u"", {Placement::STRETCH, 0, 0, 10, 10}, kRed, kBlue));
    EXPECT_TRUE(canvas->drawText(font.get(), u"\t\r", {Placement::STRETCH, 0, 0, 10, 10}, kRed, kBlue));
    // A huge stretch keeps the pen inside what a placement holds.
    EXPECT_TRUE(canvas->drawText(font.get(), u"AAAA", {Placement::STRETCH, -2000000000, 0, 2000000000, 1}, kRed, kBlue));
    canvas->end();
    // Of its four glyphs, the first and the last lie wholly beside the target and draw nothing.
    const auto drawnQuads = quads(*engine);
    ASSERT_EQ(drawnQuads.size(), 2u);
    EXPECT_FLOAT_EQ(drawnQuads[0].x1, -1000000000.5f);
    EXPECT_FLOAT_EQ(drawnQuads[1].x1, -0.5f);
}

// A string drawn again, in the same frame or the next, gives the quads it gave before, moved to
// the new place and in the new colours, without asking the font for a single glyph. A string
// not drawn in the last frame, a changed font, and text that is stretched or drawn whole ask
// again.
TEST_F(CanvasText, StringsDrawnAgainReuseTheirQuads) {
    CountingFont counting(GradationFont::create(engine, std::make_unique<FakeFontFace>(8, 20), u"Fake", 20, false,
                                                false, 255, 0, 0.5f));
    auto shifted = [](std::vector<Quad> q, float dx, float dy) {
        for (Quad& quad : q) quad = {quad.x1 + dx, quad.y1 + dy, quad.x2 + dx, quad.y2 + dy, quad.color};
        return q;
    };
    auto equal = [](const std::vector<Quad>& a, const std::vector<Quad>& b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (a[i].x1 != b[i].x1 || a[i].y1 != b[i].y1 || a[i].x2 != b[i].x2 || a[i].y2 != b[i].y2 ||
                a[i].color != b[i].color)
                return false;
        return true;
    };
    const std::u16string text = u"A A\n\tAA";
    const auto first = drawn(text, {Placement::POSITION, 5, 7}, &counting, NORMAL);
    ASSERT_EQ(first.size(), 8u);
    EXPECT_GT(counting.lookups, 0);

    struct Case {
        const char* name;
        std::function<void()> before; // frames drawn in between
        int blend;
        bool asks;
    } cases[] = {
        {"the next frame", [] {}, NORMAL, false},
        {"another blend that draws ink only", [] {}, ADD, false},
        {"after a frame with other text", [&] { drawn(u"B", {Placement::POSITION, 0, 0}, &counting, NORMAL); }, NORMAL, true},
        {"the font changed", [&] { counting.size_ = 21; }, NORMAL, true},
        {"whole glyphs", [] {}, NONE, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        counting.size_ = 20;
        drawn(text, {Placement::POSITION, 5, 7}, &counting, NORMAL); // drawn in the frame before
        c.before();
        counting.lookups = 0;
        const auto again = drawn(text, {Placement::POSITION, 45, 3}, &counting, c.blend);
        EXPECT_EQ(counting.lookups > 0, c.asks);
        if (c.blend != NONE) {
            EXPECT_TRUE(equal(again, shifted(first, 40, -4)));
        }
    }

    // In one frame, the second string of a kind asks nothing either, and takes its colours.
    engine->draws.clear();
    canvas->begin();
    counting.size_ = 20;
    counting.lookups = 0;
    ASSERT_TRUE(canvas->drawText(&counting, text, {Placement::POSITION, 5, 7}, NORMAL, kRed, kBlue));
    const int once = counting.lookups;
    ASSERT_TRUE(canvas->drawText(&counting, text, {Placement::POSITION, 5, 7}, NORMAL, kBlue, kRed));
    canvas->end();
    EXPECT_EQ(counting.lookups, once);
    const auto both = quads(*engine);
    ASSERT_EQ(both.size(), 16u);
    EXPECT_EQ(both[0].color, kRed);
    EXPECT_EQ(both[1].color, kBlue);
    EXPECT_EQ(both[8].color, kBlue);
    EXPECT_EQ(both[9].color, kRed);
}
