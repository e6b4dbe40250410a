// Circles, rectangles, nine-slice panels and the transformed drawings: the panel's cell
// layout from recorded vertices, pixels on OpenGL, and the bounding boxes the transformed
// drawings report.
#include "GlFixture.h"

#include <cmath>

#include "graphics/Canvas.h"
#include "graphics/CompositeDrawing.h"
#include "graphics/Image.h"
#include "graphics/ImagePixels.h"

using namespace QvGraphics;
using namespace QvGraphicsTest;

namespace {

constexpr Color kWhite = 0xFFFFFFFF;
constexpr Color kRed = 0xFFFF0000;
// The colour SetUp clears the canvas to, so a pixel still holding it was left undrawn by the test.
constexpr Color kClear = 0xFF102030;

// The distinct x (or y) positions of the panel's vertices, in order.
std::vector<float> edges(const TexturedPoint* v, bool horizontal) {
    std::vector<float> out;
    // 54 vertices are nine cells of six each; corners shared between cells are kept once, so the
    // sorted result is the panel's grid lines.
    for (int i = 0; i < 54; ++i) {
        const float e = horizontal ? v[i].x : v[i].y;
        if (std::find(out.begin(), out.end(), e) == out.end()) out.push_back(e);
    }
    std::sort(out.begin(), out.end());
    return out;
}

TEST(Panel, CornersKeepASourceThirdAndTheRestStretches) {
    TexturedPoint v[54];
    panelVertices({10, 10, 30, 22}, {0, 0, 6, 9}, v); // thirds of 2 x 3 texels
    // Width 20 from 10 to 30: the outer columns keep the 2 texels of a source third (10-12 and
    // 28-30) and the middle stretches over 12-28; rows likewise keep 3 texels (10-13 and 19-22).
    EXPECT_EQ(edges(v, true), (std::vector<float>{10, 12, 28, 30}));
    EXPECT_EQ(edges(v, false), (std::vector<float>{10, 13, 19, 22}));
    // Cell (row 2, column 1) is the eighth: its first vertex sits at the start of both thirds.
    const TexturedPoint& first = v[7 * 6];
    EXPECT_FLOAT_EQ(first.x, 12.0f);
    EXPECT_FLOAT_EQ(first.y, 19.0f);
    // Texture coordinates are fractions of the 6 x 9 source: 2 / 6 across and 6 / 9 down.
    EXPECT_FLOAT_EQ(first.u, 0.33333334f);
    EXPECT_FLOAT_EQ(first.v, 0.6666667f);
    // The last vertex belongs to the bottom-right cell and reaches the source's bottom edge.
    EXPECT_FLOAT_EQ(v[53].v, 1.0f);
}

TEST(Panel, NarrowerThanTwoThirdsSplitsTheDestinationInHalves) {
    TexturedPoint v[54];
    panelVertices({0, 0, 3, 40}, {0, 0, 6, 6}, v);
    // 3 pixels for two outer columns of 2: each gets half, the middle column is empty.
    EXPECT_EQ(edges(v, true), (std::vector<float>{0, 1.5f, 3}));
    // Height 40 holds both 2-texel corner rows, so rows keep the ordinary three-way split.
    EXPECT_EQ(edges(v, false), (std::vector<float>{0, 2, 38, 40}));
}

TEST(Transform2DMath, OperationsApplyInTheOrderCalled) {
    // From (3, 4): translating by 10 gives (13, 4), and the quarter turn maps (x, y) to (-y, x),
    // giving (-4, 13); in the other order (-4, 3) moves to (6, 3).
    const struct {
        const char* name;
        void (*build)(Transform2D&);
        float x, y;
    } cases[] = {
        {"identity", [](Transform2D&) {}, 3, 4},
        {"translate then rotate", [](Transform2D& t) { t.translate(10, 0); t.rotate(float(M_PI / 2)); }, -4, 13},
        {"rotate then translate", [](Transform2D& t) { t.rotate(float(M_PI / 2)); t.translate(10, 0); }, 6, 3},
        {"scale then translate", [](Transform2D& t) { t.scale(2, -1); t.translate(1, 1); }, 7, -3},
        {"transform appends", [](Transform2D& t) {
             Transform2D other;
             other.translate(0, 5);
             t.scale(2, 2);
             t.transform(other);
         }, 6, 13},
        {"reset forgets", [](Transform2D& t) { t.translate(9, 9); t.reset(); }, 3, 4},
    };
    for (const auto& c : cases) {
        Transform2D t;
        c.build(t);
        float x = 3, y = 4;
        t.apply(x, y);
        // A tolerance because the cosine of a float quarter turn is not exactly zero.
        EXPECT_NEAR(x, c.x, 1e-5) << c.name;
        EXPECT_NEAR(y, c.y, 1e-5) << c.name;
    }
    Transform2D a, b;
    a.translate(1, 2);
    // set copies the whole matrix, so both transforms compare equal.
    b.set(a);
    EXPECT_EQ(a.matrix(), b.matrix());
}

class CompositePixels : public GlFixture {
protected:
    void SetUp() override {
        GlFixture::SetUp();
        canvas = Canvas::create(engine, 48, 40);
        ASSERT_TRUE(canvas);
        canvas->clear(kClear);
        canvas->begin();
    }
    Color pixel(std::uint16_t x, std::uint16_t y) {
        // Reading ends the pass begun in SetUp, so every test draws all it needs before its first
        // read.
        if (canvas->isDrawing()) canvas->end();
        return pixelOf(*canvas, x, y);
    }

    std::shared_ptr<Canvas> canvas;
};

TEST_F(CompositePixels, CirclesOutlineOrFill) {
    ASSERT_TRUE(drawCircle(*canvas, 12, 20, 10, PAINT_FILL, nullptr, NORMAL, kRed));
    ASSERT_TRUE(drawCircle(*canvas, 36, 20, 10, PAINT_LINE, nullptr, NORMAL, kRed));
    // A mode value of 3 is refused with false.
    EXPECT_FALSE(drawCircle(*canvas, 36, 20, 10, 3, nullptr, NORMAL, kRed));
    EXPECT_EQ(pixel(12, 20), kRed);
    // (12, 12) is 8 above the centre, inside radius 10; (12, 8) is 12 above, outside.
    EXPECT_EQ(pixel(12, 12), kRed);
    EXPECT_EQ(pixel(12, 8), kClear);
    EXPECT_EQ(pixel(36, 20), kClear); // an outline only
    // The ring passes (46, 20) and (36, 10); a line covers one of the pixels around each.
    auto anyRed = [&](std::initializer_list<std::pair<int, int>> at) {
        for (auto [x, y] : at)
            if (pixel(std::uint16_t(x), std::uint16_t(y)) == kRed) return true;
        return false;
    };
    EXPECT_TRUE(anyRed({{45, 20}, {46, 20}, {47, 20}}));
    EXPECT_TRUE(anyRed({{36, 9}, {36, 10}, {36, 11}}));
    // Both points are 6 from the outline's centre, well inside the ring and away from the line.
    EXPECT_FALSE(anyRed({{42, 20}, {36, 14}}));
}

TEST_F(CompositePixels, RectanglesOutlineOrFill) {
    ASSERT_TRUE(drawRectangle(*canvas, 2, 2, 12, 9, PAINT_FILL, nullptr, NORMAL, kRed));
    ASSERT_TRUE(drawRectangle(*canvas, 20, 5, 30, 15, PAINT_LINE, nullptr, NORMAL, kRed));
    // A mode value of 0 is refused like the circle's 3.
    EXPECT_FALSE(drawRectangle(*canvas, 20, 5, 30, 15, 0, nullptr, NORMAL, kRed));
    // The fill covers the pixels whose centres lie inside the corners: x 2..11, y 2..8.
    EXPECT_EQ(pixel(2, 2), kRed);
    EXPECT_EQ(pixel(11, 8), kRed);
    EXPECT_EQ(pixel(12, 5), kClear);
    EXPECT_EQ(pixel(5, 9), kClear);
    // The midpoints of the four sides; unlike the fill, the outline reaches the pixels at x 30 and
    // y 15.
    for (auto [x, y] : {std::pair{25, 5}, {30, 10}, {25, 15}, {20, 10}}) EXPECT_EQ(pixel(x, y), kRed) << x << "," << y;
    EXPECT_EQ(pixel(25, 10), kClear);
}

TEST_F(CompositePixels, PanelShowsEachThirdInItsCell) {
    // A 6 x 6 image of nine 2 x 2 blocks, each its own colour.
    auto texture = engine->createTexture(6, 6, FORMAT_ARGB);
    auto b = texture->lock();
    // Each block differs in the red and green channels, so a wrong cell shows up as a wrong
    // colour.
    auto block = [](int col, int row) { return makeColor(255, std::uint8_t(40 + 80 * col), std::uint8_t(40 + 80 * row), 99); };
    for (std::uint32_t y = 0; y < 6; ++y)
        for (std::uint32_t x = 0; x < 6; ++x) {
            const Color c = block(int(x / 2), int(y / 2));
            std::memcpy(b->pixelAt(x, y), &c, 4);
        }
    texture->unlock();
    Image image(texture);
    ASSERT_TRUE(drawPanel(*canvas, &image, {10, 10, 30, 22}, {0, 0, 6, 6}, Rotation{}, nullptr, NORMAL, kWhite));
    // Column centres 11, 20, 29; row centres 11, 16, 21.
    const std::uint16_t xs[3] = {11, 20, 29}, ys[3] = {11, 16, 21};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) EXPECT_EQ(pixel(xs[col], ys[row]), block(col, row)) << row << "," << col;
    EXPECT_EQ(pixel(10, 10), block(0, 0)); // corners are 1:1
    EXPECT_EQ(pixel(9, 10), kClear);
    // (9, 10) is left of the panel and (30, 22) lies just past its right and bottom edges.
    EXPECT_EQ(pixel(30, 22), kClear);
}

TEST_F(CompositePixels, TransformedDrawingsReportTheirBoundingBox) {
    auto image = std::make_shared<Image>(solidTexture(8, 8, kRed));
    Transform2D t;
    BoundingBox box;
    ASSERT_TRUE(drawImageT(*canvas, image.get(), {1, 2, 11, 12}, t, {0, 0, 7, 7}, nullptr, NORMAL, kWhite, box));
    // With the identity transform the box is the destination rectangle unchanged.
    EXPECT_EQ((std::vector<int>{box.left, box.top, box.right, box.bottom}), (std::vector<int>{1, 2, 11, 12}));
    // Scaling applies first: x 1 becomes 2 + 5 = 7 and 11 becomes 27; y 2 becomes 6 + 7 = 13 and
    // 12 becomes 43.
    t.scale(2, 3);
    t.translate(5, 7);
    ASSERT_TRUE(drawPanelT(*canvas, image.get(), {1, 2, 11, 12}, t, {0, 0, 8, 8}, nullptr, NORMAL, kWhite, box));
    EXPECT_EQ((std::vector<int>{box.left, box.top, box.right, box.bottom}), (std::vector<int>{7, 13, 27, 43}));
    Transform2D turn;
    turn.rotate(float(M_PI / 4));
    const Point2d square[4] = {{0, 0, 0, kWhite}, {10, 0, 0, kWhite}, {10, 10, 0, kWhite}, {0, 10, 0, kWhite}};
    // The corners turn to (0, 0), (7.07, 7.07), (0, 14.14) and (-7.07, 7.07).
    ASSERT_TRUE(drawShapeT(*canvas, square, 4, turn, nullptr, NORMAL, kWhite, box));
    // Truncated toward zero: -7.07 becomes -7.
    EXPECT_EQ((std::vector<int>{box.left, box.top, box.right, box.bottom}), (std::vector<int>{-7, 0, 7, 14}));
    // Only the first two points count, (0, 0) and (10, 0), which turn to (0, 0) and (7.07, 7.07).
    ASSERT_TRUE(drawLinesT(*canvas, square, 2, turn, nullptr, NORMAL, kWhite, box));
    EXPECT_EQ((std::vector<int>{box.left, box.top, box.right, box.bottom}), (std::vector<int>{0, 0, 7, 7}));
    // Cleared so the next check can tell whether a failed call wrote into the box.
    box = {};
    // One point is too few for lines and two too few for a shape; both calls return false.
    EXPECT_FALSE(drawLinesT(*canvas, square, 1, turn, nullptr, NORMAL, kWhite, box));
    EXPECT_FALSE(drawShapeT(*canvas, square, 2, turn, nullptr, NORMAL, kWhite, box));
    canvas->end();
    // Drawing after end fails even with valid arguments.
    EXPECT_FALSE(drawImageT(*canvas, image.get(), {1, 2, 11, 12}, t, {0, 0, 7, 7}, nullptr, NORMAL, kWhite, box));
    EXPECT_EQ(box.right, 0); // untouched on failure
    EXPECT_EQ(pixel(12, 20), kRed); // inside the scaled panel
}

} // namespace
