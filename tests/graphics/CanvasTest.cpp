// The canvas: its drawing state, the exact geometry of the image core (read from the null
// engine's recorded vertices) and the pixels every primitive leaves on an OpenGL target.
#include "GlFixture.h"
#include "RecordedDraws.h"

#include <cmath>

#include "graphics/Canvas.h"
#include "graphics/CompositeDrawing.h"
#include "graphics/Font.h"
#include "graphics/GrayEffect2d.h"
#include "graphics/Image.h"
#include "graphics/ImagePixels.h"
#include "graphics/NullEngine.h"

using namespace QvGraphics;
using namespace QvGraphicsTest;

namespace {

constexpr Color kWhite = 0xFFFFFFFF;
constexpr Color kRed = 0xFFFF0000;
constexpr Color kBlue = 0xFF0000FF;
constexpr Color kClear = 0xFF102030;

std::vector<Vertex2d> recorded(const NullEngine::Draw& draw, const ITexture* texture = nullptr) {
    return recordedVertices(draw, texture);
}

// Geometry on the null engine: what the image core hands to the renderer.
class CanvasGeometry : public ::testing::Test {
protected:
    // The four corners one drawImage submits (top left, top right, bottom right, bottom left).
    std::vector<Vertex2d> drawOnce(const Placement& placement, const Rect& source, const Rotation& rotation = {}) {
        engine->draws.clear();
        canvas->begin();
        EXPECT_TRUE(canvas->drawImage(&image, placement, source, rotation, nullptr, NORMAL, kWhite));
        canvas->end();
        EXPECT_EQ(engine->draws.size(), 1u);
        return engine->draws.empty() ? std::vector<Vertex2d>{} : recorded(engine->draws[0], image.getTexture().get());
    }

    std::shared_ptr<NullEngine> engine = std::make_shared<NullEngine>(640, 480, "GLSL", true);
    std::shared_ptr<Canvas> canvas = Canvas::create(engine, 64, 64);
    Image image{engine->createTexture(32, 16, FORMAT_ARGB)}; // allocated 32 x 16
};

TEST_F(CanvasGeometry, PositionKeepsTheSourceSizeWithHalfPixelCorners) {
    const auto v = drawOnce({Placement::POSITION, 10, 20}, {0, 0, 32, 16});
    ASSERT_EQ(v.size(), 4u);
    EXPECT_TRUE(engine->draws[0].indexed);
    EXPECT_EQ(engine->draws[0].primitives, 2u);
    const float expected[4][4] = {{9.5f, 19.5f, 0, 0}, {41.5f, 19.5f, 1, 0}, {41.5f, 35.5f, 1, 1}, {9.5f, 35.5f, 0, 1}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(v[i].x, expected[i][0]) << i;
        EXPECT_FLOAT_EQ(v[i].y, expected[i][1]) << i;
        EXPECT_FLOAT_EQ(v[i].u, expected[i][2]) << i;
        EXPECT_FLOAT_EQ(v[i].v, expected[i][3]) << i;
        EXPECT_EQ(v[i].color, kWhite);
    }
}

TEST_F(CanvasGeometry, OnlyQuadsOnTexelCentresSampleExactly) {
    struct Case {
        const char* what;
        Placement placement;
        Rotation rotation;
        bool effect;
        bool exact;
    };
    const Case cases[] = {
        {"placed", {Placement::POSITION, 3, 4}, {}, false, true},
        {"stretched to its own size", {Placement::STRETCH, 3, 4, 35, 20}, {}, false, true},
        {"scaled", {Placement::STRETCH, 3, 4, 36, 20}, {}, false, false},
        {"mirrored", {Placement::STRETCH, 35, 4, 3, 20}, {}, false, false},
        {"turned", {Placement::POSITION, 3, 4}, {0.5f, 0, 0}, false, false},
        {"with an effect", {Placement::POSITION, 3, 4}, {}, true, false},
    };
    const ICanvas::Effect gray = std::make_shared<GrayEffect2d>();
    for (const Case& c : cases) {
        engine->draws.clear();
        canvas->begin();
        EXPECT_TRUE(canvas->drawImage(&image, c.placement, {0, 0, 32, 16}, c.rotation, c.effect ? gray : nullptr,
                                      NORMAL, kWhite));
        canvas->end();
        ASSERT_EQ(engine->draws.size(), 1u) << c.what;
        EXPECT_EQ(engine->draws[0].exactSampling, c.exact) << c.what;
    }
    // One scaled quad makes its whole batch filter, and the state does not outlive the draw.
    engine->draws.clear();
    canvas->begin();
    canvas->drawImage(&image, {Placement::POSITION, 0, 0}, {0, 0, 32, 16}, {}, nullptr, NORMAL, kWhite);
    canvas->drawImage(&image, {Placement::STRETCH, 0, 0, 8, 8}, {0, 0, 32, 16}, {}, nullptr, NORMAL, kWhite);
    canvas->end();
    canvas->begin();
    std::vector<Point2d> line{{0, 0, 0, kWhite}, {5, 5, 0, kWhite}};
    canvas->drawLines(line.data(), 2, nullptr, NORMAL, kWhite);
    canvas->end();
    ASSERT_EQ(engine->draws.size(), 2u);
    EXPECT_FALSE(engine->draws[0].exactSampling);
    EXPECT_FALSE(engine->draws[1].exactSampling);
}

TEST_F(CanvasGeometry, StretchMirrorAndSourceRectangles) {
    // Stretched onto a rectangle: its own corners, half a pixel up and left.
    auto v = drawOnce({Placement::STRETCH, 0, 0, 100, 50}, {0, 0, 32, 16});
    EXPECT_FLOAT_EQ(v[2].x, 99.5f);
    EXPECT_FLOAT_EQ(v[2].y, 49.5f);
    // Right < left: a positive width, texture coordinates mirrored.
    v = drawOnce({Placement::POSITION, 0, 0}, {24, 0, 8, 16});
    EXPECT_FLOAT_EQ(v[1].x - v[0].x, 16.0f);
    EXPECT_FLOAT_EQ(v[0].u, 0.75f);
    EXPECT_FLOAT_EQ(v[1].u, 0.25f);
    // A texture over-allocated to 32 x 16 would not change these; a 20 x 10 region of it does.
    Image small{engine->createTexture(20, 10, FORMAT_ARGB)}; // padded to 32 x 16
    engine->draws.clear();
    canvas->begin();
    ASSERT_TRUE(canvas->drawImage(&small, {Placement::POSITION, 0, 0}, Rotation{}, nullptr, NORMAL, kWhite));
    canvas->end();
    EXPECT_EQ(engine->draws.at(0).format, Sprite2d);
    // The corner carries the texel; the program divides it by the allocated size.
    EXPECT_FLOAT_EQ(recorded(engine->draws.at(0))[2].u, 20.0f);
    v = recorded(engine->draws.at(0), small.getTexture().get());
    EXPECT_FLOAT_EQ(v[2].u, 20.0f / 32.0f);
    EXPECT_FLOAT_EQ(v[2].v, 10.0f / 16.0f);
}

TEST_F(CanvasGeometry, RotationTurnsClockwiseAboutThePivot) {
    // A quarter turn about the top-left corner: (x, y) relative to it becomes (-y, x).
    const auto v = drawOnce({Placement::POSITION, 10, 20}, {0, 0, 32, 16}, {float(M_PI / 2), 0, 0});
    EXPECT_NEAR(v[1].x, 9.5f, 1e-4);   // the top-right corner now points down
    EXPECT_NEAR(v[1].y, 51.5f, 1e-4);
    EXPECT_NEAR(v[2].x, -6.5f, 1e-4);
    EXPECT_NEAR(v[2].y, 51.5f, 1e-4);
    // About the centre of the image, half a turn swaps opposite corners.
    const auto h = drawOnce({Placement::POSITION, 10, 20}, {0, 0, 32, 16}, {float(M_PI), 16, 8});
    EXPECT_NEAR(h[0].x, 41.5f, 1e-4);
    EXPECT_NEAR(h[0].y, 35.5f, 1e-4);
}

TEST_F(CanvasGeometry, PointsAreModulatedByTheColourAndNotShifted) {
    const Point2d points[3] = {{1, 2, 0, 0xFF808080}, {5, 2, 0, kWhite}, {5, 9, 0, 0x80FF0000}};
    canvas->begin();
    ASSERT_TRUE(canvas->drawShape(points, 3, nullptr, ADD, 0xFF00FFFF));
    canvas->end();
    const auto v = recorded(engine->draws.at(0));
    ASSERT_EQ(v.size(), 3u);
    EXPECT_FLOAT_EQ(v[0].x, 1.0f);
    EXPECT_FLOAT_EQ(v[0].y, 2.0f);
    EXPECT_EQ(v[0].color, 0xFF008080u);
    EXPECT_EQ(v[1].color, 0xFF00FFFFu);
    EXPECT_EQ(v[2].color, 0x80000000u);
    EXPECT_EQ(engine->draws[0].blend, ADD);
}

// Quads that can cover no pixel centre (no area, or wholly more than a pixel beyond the target)
// are not queued at all; any other is, however little of it shows.
TEST_F(CanvasGeometry, QuadsThatCanShowNothingAreNotQueued) {
    const struct {
        const char* name;
        Placement at;
        Rotation turn;
        bool queued;
    } images[] = {
        {"no width", {Placement::STRETCH, 10, 10, 10, 30}, {}, false},
        {"no height, turned", {Placement::STRETCH, 10, 10, 30, 10}, {0.5f, 4, 4}, false},
        {"mirrored", {Placement::STRETCH, 30, 10, 10, 30}, {}, true},
        {"left of the target", {Placement::POSITION, -33, 0}, {}, false},
        {"its right edge on the left one", {Placement::POSITION, -32, 0}, {}, true},
        {"below the target", {Placement::POSITION, 0, 65}, {}, false},
        {"its top edge on the bottom one", {Placement::POSITION, 0, 64}, {}, true},
        {"right of the target, turned into it", {Placement::POSITION, 70, 10}, {float(M_PI), 0, 0}, true},
        {"inside, turned out of it", {Placement::POSITION, 10, 10}, {float(M_PI), -8, 0}, false},
        {"turned by no number", {Placement::POSITION, 100, 100}, {std::nanf(""), 0, 0}, true},
    };
    for (const auto& c : images) {
        engine->draws.clear();
        canvas->begin();
        EXPECT_TRUE(canvas->drawImage(&image, c.at, {0, 0, 32, 16}, c.turn, nullptr, NORMAL, kWhite)) << c.name;
        canvas->end();
        EXPECT_EQ(!engine->draws.empty(), c.queued) << c.name;
    }
    const struct {
        const char* name;
        std::int32_t x1, y1, x2, y2;
        bool queued;
    } rectangles[] = {
        {"no width", 5, 5, 5, 20, false},
        {"no height", 5, 5, 20, 5, false},
        {"above the target", 0, -20, 10, -2, false},
        {"its bottom edge a pixel above the top", 0, -20, 10, -1, true},
        {"inside", 5, 5, 20, 20, true},
    };
    for (const auto& c : rectangles) {
        engine->draws.clear();
        canvas->begin();
        EXPECT_TRUE(drawRectangle(*canvas, c.x1, c.y1, c.x2, c.y2, PAINT_FILL, nullptr, NORMAL, kRed)) << c.name;
        canvas->end();
        EXPECT_EQ(!engine->draws.empty(), c.queued) << c.name;
    }
}

TEST(Modulate, MultipliesEachChannelAndTruncates) {
    const struct {
        Color a, b, expected;
    } cases[] = {
        {0xFFFFFFFF, 0x12345678, 0x12345678},
        {0x80808080, 0x80808080, 0x40404040}, // 128 * 128 / 255 = 64.25
        {0xFF000000, 0x00FFFFFF, 0x00000000},
        {0x01020304, 0xFEFDFCFB, 0x00010203},
    };
    for (const auto& c : cases) EXPECT_EQ(modulate(c.a, c.b), c.expected) << std::hex << c.a << " " << c.b;
}

// Pixels on OpenGL.
class CanvasPixels : public GlFixture {
protected:
    void SetUp() override {
        GlFixture::SetUp();
        canvas = Canvas::create(engine, 48, 40);
        ASSERT_TRUE(canvas);
        canvas->clear(kClear);
    }

    Color pixel(std::uint16_t x, std::uint16_t y) { return pixelOf(*canvas, x, y); }
    // The pixels of the whole canvas that are not the clear colour.
    int painted() {
        PixelBlock block;
        EXPECT_TRUE(readPixels(*canvas, 0, 0, 48, 40, block));
        int n = 0;
        for (std::size_t i = 0; i < block.bytes.size(); i += 4) {
            Color c;
            std::memcpy(&c, &block.bytes[i], 4);
            n += c != kClear;
        }
        return n;
    }

    std::shared_ptr<Canvas> canvas;
};

TEST_F(CanvasPixels, DrawsOnlyBetweenBeginAndEnd) {
    auto image = std::make_shared<Image>(solidTexture(4, 4, kRed));
    const Placement at{Placement::POSITION, 0, 0};
    EXPECT_FALSE(canvas->isDrawing());
    EXPECT_FALSE(canvas->drawImage(image.get(), at, kWhite));
    EXPECT_FALSE(canvas->end());
    EXPECT_TRUE(canvas->begin());
    EXPECT_FALSE(canvas->begin());
    EXPECT_TRUE(canvas->isDrawing());
    // While drawing the canvas has no texture to give, so it cannot be drawn (even onto itself).
    EXPECT_EQ(canvas->getTexture(), nullptr);
    ImageRegion region;
    EXPECT_FALSE(canvas->getRegion(region));
    EXPECT_FALSE(canvas->drawImage(canvas.get(), at, kWhite));
    EXPECT_FALSE(canvas->backup());
    EXPECT_FALSE(canvas->drawImage(nullptr, at, kWhite));
    EXPECT_TRUE(canvas->drawImage(image.get(), at, kWhite));
    EXPECT_TRUE(canvas->end());
    EXPECT_FALSE(canvas->end());
    EXPECT_NE(canvas->getTexture(), nullptr);
    EXPECT_TRUE(canvas->getRegion(region));
    EXPECT_EQ(region.width, 48);
    EXPECT_EQ(region.height, 40);
    EXPECT_TRUE(canvas->backup());
    EXPECT_TRUE(canvas->clearBackup());
    EXPECT_EQ(pixel(3, 3), kRed);
    EXPECT_EQ(pixel(4, 4), kClear);
}

TEST_F(CanvasPixels, ImagesLandTexelForPixel) {
    auto texture = engine->createTexture(16, 12, FORMAT_ARGB);
    auto b = texture->lock();
    auto texel = [](std::uint32_t x, std::uint32_t y) {
        return makeColor(255, std::uint8_t(x * 16), std::uint8_t(y * 20), ((x + y) & 1) ? 255 : 0);
    };
    for (std::uint32_t y = 0; y < 12; ++y)
        for (std::uint32_t x = 0; x < 16; ++x) {
            const Color c = texel(x, y);
            std::memcpy(b->pixelAt(x, y), &c, 4);
        }
    texture->unlock();
    Image image(texture);
    canvas->begin();
    ASSERT_TRUE(canvas->drawImage(&image, {Placement::POSITION, 7, 5}, Rotation{}, nullptr, NORMAL, kWhite));
    canvas->end();
    int wrong = 0;
    for (std::uint16_t y = 0; y < 40; ++y)
        for (std::uint16_t x = 0; x < 48; ++x) {
            const bool inside = x >= 7 && x < 23 && y >= 5 && y < 17;
            const Color expected = inside ? texel(x - 7u, y - 5u) : kClear;
            if (pixel(x, y) != expected && wrong++ < 5) ADD_FAILURE() << x << "," << y << std::hex << " " << pixel(x, y);
        }
    EXPECT_EQ(wrong, 0);
}

TEST_F(CanvasPixels, ClearWorksWhileDrawingAndFlushesFirst) {
    auto image = std::make_shared<Image>(solidTexture(4, 4, kRed));
    canvas->begin();
    canvas->drawImage(image.get(), {Placement::POSITION, 0, 0}, kWhite);
    EXPECT_TRUE(canvas->clear(kBlue)); // the queued image is drawn, then cleared away
    canvas->drawImage(image.get(), {Placement::POSITION, 8, 0}, kWhite);
    canvas->end();
    EXPECT_EQ(pixel(0, 0), kBlue);
    EXPECT_EQ(pixel(8, 0), kRed);
}

TEST_F(CanvasPixels, LinesPassThroughPixelCentresAndShapesFill) {
    const Point2d line[2] = {{2, 3, 0, kWhite}, {12, 3, 0, kWhite}};
    const Point2d square[4] = {{20, 10, 0, kWhite}, {28, 10, 0, kWhite}, {28, 18, 0, kWhite}, {20, 18, 0, kWhite}};
    canvas->begin();
    ASSERT_TRUE(canvas->drawLines(line, 2, nullptr, NORMAL, kRed));
    ASSERT_TRUE(canvas->drawShape(square, 4, nullptr, NORMAL, kBlue));
    EXPECT_FALSE(canvas->drawLines(line, 1, nullptr, NORMAL, kRed));
    EXPECT_FALSE(canvas->drawShape(square, 2, nullptr, NORMAL, kRed));
    canvas->end();
    for (std::uint16_t x = 2; x < 12; ++x) EXPECT_EQ(pixel(x, 3), kRed) << x;
    EXPECT_EQ(pixel(6, 2), kClear);
    EXPECT_EQ(pixel(6, 4), kClear);
    // Corners on pixel centres: the fan covers the 8 x 8 pixels whose centres lie inside.
    EXPECT_EQ(pixel(20, 10), kBlue);
    EXPECT_EQ(pixel(27, 17), kBlue);
    EXPECT_EQ(pixel(28, 10), kClear);
    EXPECT_EQ(pixel(20, 18), kClear);
    EXPECT_EQ(painted(), 10 + 64);
}

// Images (plain, stretched, mirrored, turned, without area) and filled rectangles at, across
// and beyond every edge: the canvas leaves out what covers no pixel, and shows exactly the
// middle of a larger canvas on which all of them lie well inside.
TEST_F(CanvasPixels, QuadsLeftOutAtTheEdgesChangeNoPixel) {
    constexpr int kMargin = 64;
    auto big = Canvas::create(engine, 48 + 2 * kMargin, 40 + 2 * kMargin);
    ASSERT_TRUE(big);
    big->clear(kClear);
    auto texture = engine->createTexture(8, 8, FORMAT_ARGB);
    auto b = texture->lock();
    for (std::uint32_t y = 0; y < 8; ++y)
        for (std::uint32_t x = 0; x < 8; ++x) {
            const Color c = makeColor(200, std::uint8_t(x * 30), std::uint8_t(y * 30), 255 - std::uint8_t(x * y));
            std::memcpy(b->pixelAt(x, y), &c, 4);
        }
    texture->unlock();
    Image image(texture);
    const struct {
        Placement at;
        float angle;
    } images[] = {
        {{Placement::POSITION, -9, 5}, 0.0f},  {{Placement::POSITION, -8, 5}, 0.0f},
        {{Placement::POSITION, -7, 5}, 0.0f},  {{Placement::POSITION, 47, 10}, 0.0f},
        {{Placement::POSITION, 48, 10}, 0.0f}, {{Placement::POSITION, 49, 10}, 0.0f},
        {{Placement::POSITION, 10, -9}, 0.0f}, {{Placement::POSITION, 10, -7}, 0.0f},
        {{Placement::POSITION, 20, 39}, 0.0f}, {{Placement::POSITION, 20, 41}, 0.0f},
        {{Placement::POSITION, -7, -7}, 0.0f}, {{Placement::POSITION, 47, 39}, 0.0f},
        {{Placement::STRETCH, 30, 20, 30, 28}, 0.0f}, {{Placement::STRETCH, 30, 20, 38, 20}, 1.0f},
        {{Placement::STRETCH, 13, 20, 3, 34}, 0.0f},  {{Placement::STRETCH, 44, 30, 52, 44}, 0.0f},
        {{Placement::POSITION, -14, 20}, 0.7f}, {{Placement::POSITION, -11, 20}, 0.7f},
        {{Placement::POSITION, -9, 30}, 0.7f},  {{Placement::POSITION, 46, -6}, 2.5f},
    };
    const Rect rectangles[] = {{-8, 2, 0, 10},  {-8, 14, 1, 22}, {-10, 2, -2, 10}, {48, 2, 56, 10},
                               {47, 30, 55, 38}, {49, 2, 60, 10}, {5, 5, 5, 15},   {5, 20, 15, 20},
                               {20, -8, 28, 0},  {20, 39, 28, 47}, {30, 40, 38, 48}};
    auto drawAll = [&](Canvas& c, int shift) {
        c.begin();
        for (const auto& i : images) {
            Placement at = i.at;
            at.x1 += shift, at.y1 += shift, at.x2 += shift, at.y2 += shift;
            EXPECT_TRUE(c.drawImage(&image, at, {0, 0, 8, 8}, {i.angle, 4, 4}, nullptr, NORMAL, 0xE0FFFFFF));
        }
        for (const Rect& r : rectangles)
            EXPECT_TRUE(drawRectangle(c, r.left + shift, r.top + shift, r.right + shift, r.bottom + shift, PAINT_FILL,
                                      nullptr, NORMAL, 0x80FF8000));
        c.end();
    };
    drawAll(*canvas, 0);
    drawAll(*big, kMargin);
    int wrong = 0;
    for (std::uint16_t y = 0; y < 40; ++y)
        for (std::uint16_t x = 0; x < 48; ++x) {
            const Color expected = pixelOf(*big, std::uint16_t(x + kMargin), std::uint16_t(y + kMargin));
            if (pixel(x, y) != expected && wrong++ < 5)
                ADD_FAILURE() << x << "," << y << std::hex << " " << pixel(x, y) << " != " << expected;
        }
    EXPECT_EQ(wrong, 0);
    // The edge cases did reach the pixels next to each edge.
    EXPECT_NE(pixel(0, 8), kClear);
    EXPECT_NE(pixel(47, 12), kClear);
    EXPECT_NE(pixel(12, 0), kClear);
    EXPECT_NE(pixel(22, 39), kClear);
    EXPECT_NE(pixel(0, 18), kClear);
}

TEST_F(CanvasPixels, TexturedFanMapsTheSourceRectangle) {
    // Left half red, right half blue; the fan shows only the right half, stretched.
    auto texture = solidTexture(8, 4, kRed);
    auto b = texture->lock();
    for (std::uint32_t y = 0; y < 4; ++y)
        for (std::uint32_t x = 4; x < 8; ++x) std::memcpy(b->pixelAt(x, y), &kBlue, 4);
    texture->unlock();
    Image image(texture);
    const TexturedPoint fan[4] = {{0, 0, 0, kWhite, 0, 0}, {16, 0, 0, kWhite, 1, 0}, {16, 8, 0, kWhite, 1, 1},
                                  {0, 8, 0, kWhite, 0, 1}};
    TexturedPoint below[4];
    for (int i = 0; i < 4; ++i) {
        below[i] = fan[i];
        below[i].y += 20;
    }
    canvas->begin();
    ASSERT_TRUE(canvas->drawImageFan(&image, fan, 4, Rect{4, 0, 8, 4}, nullptr, NORMAL, kWhite));
    ASSERT_TRUE(canvas->drawImageFan(&image, below, 4, Rect{0, 0, 4, 4}, nullptr, NORMAL, kWhite));
    EXPECT_FALSE(canvas->drawImageFan(&image, fan, 2, Rect{4, 0, 8, 4}, nullptr, NORMAL, kWhite));
    canvas->end();
    // Away from the edges, where linear filtering would mix in the neighbouring texels.
    EXPECT_EQ(pixel(4, 2), kBlue);
    EXPECT_EQ(pixel(8, 4), kBlue);
    EXPECT_EQ(pixel(8, 24), kRed);
    EXPECT_EQ(pixel(16, 0), kClear);
    EXPECT_EQ(pixel(8, 8), kClear);
}

} // namespace

// Strings drawn from their cached images give the pixels of drawing them glyph by glyph: over
// a patterned background, in each blend that draws ink only, with colours that have alpha,
// overlapping one another, in the frame that makes the images and in the next that reuses them,
// and while the images are too small for all strings (some then go glyph by glyph and the
// images grow at the next frame). A channel may differ by one: a software rasteriser draws the
// images' rectangles on a fast path that rounds its own way.
TEST_F(CanvasPixels, StringImagesDrawTheSamePixelsAsGlyphs) {
    auto regular = Font::create(engine, u"DejaVu Sans", 12, false, false);
    auto italic = Font::create(engine, u"DejaVu Sans", 13, false, true);
    if (!regular || !italic) GTEST_SKIP() << "DejaVu Sans is not installed (fonts-dejavu-core)";
    auto texture = engine->createTexture(48, 40, FORMAT_ARGB);
    auto b = texture->lock();
    for (std::uint32_t y = 0; y < 40; ++y)
        for (std::uint32_t x = 0; x < 48; ++x) {
            const Color c = makeColor(std::uint8_t(128 + (x * 7 + y) % 128), std::uint8_t(x * 5), std::uint8_t(y * 6),
                                      std::uint8_t((x ^ y) * 9));
            std::memcpy(b->pixelAt(x, y), &c, 4);
        }
    texture->unlock();
    Image background(texture);
    const std::u16string strings[] = {u"Player 0042: 31", u"Wg@ {1/2}", u"a\nbc", u"   ", u"", u"fi ff AV"};
    const int blends[] = {NORMAL, ADD, SUB};
    // Enough distinct strings that the first string images (512 texels square) overflow.
    std::vector<std::u16string> many;
    for (int i = 0; i < 300; ++i) many.push_back(u"Filler string " + std::u16string(1, char16_t(u'A' + i % 26)) +
                                                 std::u16string(std::size_t(i / 26 + 1), u'x'));
    auto frame = [&] {
        std::vector<Color> out;
        canvas->begin();
        canvas->clear(kClear);
        canvas->drawImage(&background, {Placement::POSITION, 0, 0}, kWhite);
        for (std::size_t i = 0; i < many.size(); ++i)
            canvas->drawText(regular.get(), many[i], {Placement::POSITION, int(i % 7) * 5 - 20, int(i % 11) * 4 - 6},
                             nullptr, NORMAL, 0x40FFFFFF, 0);
        int n = 0;
        for (const auto& text : strings)
            for (int blend : blends)
                for (IFont* font : {regular.get(), italic.get()}) {
                    ++n;
                    canvas->drawText(font, text, {Placement::POSITION, (n * 13) % 40 - 4, (n * 7) % 36 - 2}, nullptr,
                                     blend, makeColor(std::uint8_t(100 + n * 4), std::uint8_t(n * 37),
                                                      std::uint8_t(255 - n * 11), std::uint8_t(n * 53)),
                                     kBlue);
                }
        canvas->end();
        PixelBlock block;
        EXPECT_TRUE(readPixels(*canvas, 0, 0, 48, 40, block));
        out.resize(block.bytes.size() / 4);
        std::memcpy(out.data(), block.bytes.data(), block.bytes.size());
        return out;
    };
    canvas->setStringImages(false);
    const auto glyphs = frame();
    canvas->setStringImages(true);
    for (int f = 0; f < 3; ++f) {
        const auto images = frame();
        int wrong = 0;
        for (std::size_t i = 0; i < glyphs.size(); ++i)
            if (!near(images[i], glyphs[i], 1) && wrong++ < 5)
                ADD_FAILURE() << "frame " << f << " at " << i % 48 << "," << i / 48 << ": " << near(images[i], glyphs[i], 1).message();
        EXPECT_EQ(wrong, 0);
    }
    ASSERT_NE(canvas->getStringImageTexture(), nullptr) << "the strings were drawn from images";
    EXPECT_GT(canvas->getStringImageTexture()->getWidth(), 512) << "the images grew";
}
