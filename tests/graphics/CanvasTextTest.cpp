// Canvas.drawText on the null engine: glyph quads where the pen puts them, line breaks, tabs,
// stretching onto a rectangle, the two colours of layered glyphs, and one draw for a run of
// glyphs on one atlas page.
#include <gtest/gtest.h>

#include <cstring>

#include "FakeFontFace.h"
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

// The quads of every draw, from the six vertices of each.
std::vector<Quad> quads(const NullEngine& engine) {
    std::vector<Quad> out;
    for (const auto& draw : engine.draws) {
        std::vector<Vertex2d> v(draw.vertices.size() / sizeof(Vertex2d));
        std::memcpy(v.data(), draw.vertices.data(), v.size() * sizeof(Vertex2d));
        for (std::size_t i = 0; i + 6 <= v.size(); i += 6) out.push_back({v[i].x, v[i].y, v[i + 2].x, v[i + 2].y, v[i].color});
    }
    return out;
}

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
    EXPECT_EQ(quads(*engine).size(), 4u);
}
