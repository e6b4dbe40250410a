// The Graphics library seen from scripts, on a real OpenGL context: the table's functions,
// the classes' constructors and their errors, every value convention's failures (false or
// null, never a throw) and the pixels the drawing methods leave, read with getImageData.
#include "GlFixture.h"

#include "graphics/Graphics.h"
#include "graphics/LibGraphics.h"
#include "io/Unicode.h"
#include "script/ScriptTestSupport.h"

using namespace Quorvantis;

namespace {

// One script expression and the text the test expects from it: a value, "true " followed by a
// pixel as "r,g,b,a", or a thrown message, depending on the test.
struct Case {
    const char* expression;
    const char* expected;
};

// Each test gets a script machine with the Graphics library loaded for the shared window. The
// script helpers px, solid and reset and the class Sub are defined once in SetUp for every test of
// the fixture.
class LibGraphics : public QvTest::MachineTest {
protected:
    // The window must exist before the library is created for it. The helper script runs only
    // after the library loads, because solid and reset call Graphics.Canvas and Sub extends it. An
    // ASSERT that fails here stops the test before its body runs.
    void SetUp() override {
        MachineTest::SetUp();
        SDL_Window* window = QvGraphicsTest::sharedWindow();
        ASSERT_NE(window, nullptr);
        libraries = std::make_unique<LibraryList>(m_vm);
        // 64 x 48 is the screen size the library then reports: ScreenFunctions expects
        // getScreenWidth and getScreenHeight to give "64x48", and the screen canvas to match.
        ASSERT_TRUE(libraries->load(createGraphicsLibrary(window, 64, 48)));
        // px reads a pixel's bytes in the order 2, 1, 0, 3, so getImageData holds blue, green,
        // red, alpha per pixel while px prints red first. Colour arrays are alpha first, which
        // makes reset's [255, 0, 0, 255] opaque blue.
        ASSERT_TRUE(Script::runText(m_vm, uR"(
            // "r,g,b,a" of one pixel, or "null".
            function px(image, x, y) {
                local d = image.getImageData(x, y, 1, 1);
                return d == null ? "null" : d.data[2] + "," + d.data[1] + "," + d.data[0] + "," + d.data[3];
            }
            function solid(w, h, colour) {
                local c = Graphics.Canvas(w, h);
                c.clear(colour);
                return c;
            }
            // A fresh 50 x 40 canvas c (cleared to opaque blue, drawing), a red 4 x 4 image and
            // a transform for every case.
            function reset() {
                ::c <- solid(50, 40, [255, 0, 0, 255]);
                ::img <- solid(4, 4, [255, 255, 0, 0]);
                ::t <- Graphics.Transform2D();
                ::c.begin();
            }
            class Sub extends Graphics.Canvas {}
        )"));
    }
    // Unloads the library and drops the list before the machine's own teardown, the reverse of the
    // order SetUp used.
    void TearDown() override {
        libraries->unload();
        libraries.reset();
        MachineTest::TearDown();
    }

    // Every body runs after reset(), so each case starts from a fresh blue c that is drawing, a
    // red img and a fresh t. A failed evaluation turns into "<failed>", which no expected string
    // equals, so it shows up as a mismatch.
    std::string value(const std::string& body) {
        const auto result = eval(QvIO::utf8ToUtf16("reset(); " + body));
        return result ? QvIO::utf16ToUtf8(*result) : "<failed>";
    }
    // Gives the message that the statement throws, after the same reset(); the cases compare it
    // word for word.
    std::string thrown(const std::string& statement) {
        return QvIO::utf16ToUtf8(thrownBy(QvIO::utf8ToUtf16("reset(); " + statement)));
    }

    // Owns the Graphics library for this test's machine, from SetUp until TearDown.
    std::unique_ptr<LibraryList> libraries;
};

// Every malformed argument makes the call answer false, or null for the T methods that return a
// box, and none of these calls may throw.
TEST_F(LibGraphics, MalformedValuesGiveFalseOrNullNeverAnError) {
    const Case cases[] = {
        // Images and placements.
        {"c.drawImage({}, [0, 0])", "false"},
        {"c.drawImage(t, [0, 0])", "false"},
        {"c.drawImage(null, [0, 0])", "false"},
        {"c.drawImage((class {})(), [0, 0])", "false"}, // an instance of no native class
        {"c.drawImage(Sub, [0, 0])", "false"},           // the class, not an instance
        {"c.drawImage(img, [10])", "false"},
        {"c.drawImage(img, [1, 2, 3])", "false"},
        {"c.drawImage(img, [1, 2, 3, 4, 5])", "false"},
        {"c.drawImage(img, [\"a\", 0])", "false"},
        {"c.drawImage(img, 5)", "false"},
        // Source rectangles, rotations, colours, blends and effects.
        {"c.drawImage(img, [0, 0], [0, 0, 1])", "false"},
        {"c.drawImage(img, [0, 0], [0, 0, 1, 1, 1])", "false"},
        {"c.drawImage(img, [0, 0], null, [1, 2])", "false"},
        {"c.drawImage(img, [0, 0], null, 0.5)", "false"},
        {"c.drawImage(img, [0, 0], null, null, [1, 2])", "false"},
        {"c.drawImage(img, [0, 0], null, null, [1, 2, 3, 4, 5])", "false"},
        {"c.drawImage(img, [0, 0], null, null, [null])", "false"},
        {"c.drawImage(img, [0, 0], null, null, 0xFFFFFFFF)", "false"},
        {"c.drawImage(img, [0, 0], null, null, null, 1.5)", "false"},
        {"c.drawImage(img, [0, 0], null, null, null, 6)", "false"},
        {"c.drawImage(img, [0, 0], null, null, null, -1)", "false"},
        {"c.drawImage(img, [0, 0], null, null, null, \"1\")", "false"},
        {"c.drawImage(img, [0, 0], null, null, null, null, img)", "false"},
        {"c.drawImage(img, [0, 0], null, null, null, null, 1)", "false"},
        // Vertex lists.
        {"c.drawImageEx(img, [[0, 0, 0, 0], [4, 0, 1, 0]])", "false"},
        {"c.drawImageEx(img, [[0, 0, 0], [4, 0, 1, 0], [4, 4, 1, 1]])", "false"},
        {"c.drawImageEx(img, [[0, 0, 0, 0], [4, 0, 1, 0], [4, 4, 1, \"1\"]])", "false"},
        {"c.drawImageEx(img, [[0, 0, 0, 0], [4, 0, 1, 0], 7])", "false"},
        {"c.drawLines([[0, 0]])", "false"},
        {"c.drawLines([[0, 0], [1]])", "false"},
        {"c.drawLines([[0, 0], [1, 1, 2, 3]])", "false"},
        {"c.drawLines(\"x\")", "false"},
        {"c.drawLines([[0, 0], [5, 5]], [1, 2])", "false"},
        {"c.drawShape([[0, 0], [1, 1]])", "false"},
        // Circles, rectangles and panels.
        {"c.drawCircle([1, 2], 1)", "false"},
        {"c.drawCircle([1, 2, 3], 1.0)", "false"},
        {"c.drawCircle([1, 2, 3], 3)", "false"},
        {"c.drawCircle([1, 2, 3], Graphics.Paint.NONE)", "false"},
        {"c.drawRectangle([1, 2, 3], 1)", "false"},
        {"c.drawRectangle([1, 2, 3, 4], null)", "false"},
        {"c.drawRectangle([1, 2, 3, 4], 1, [1, 2])", "false"},
        {"c.drawRectangle([1, 2, 3, 4], 1, null, 99)", "false"},
        {"c.drawPanel(img, [0, 0, 10])", "false"},
        {"c.drawPanel(img, [0, 0, 10, 10], [0, 0, 1])", "false"},
        // Transformed drawings answer null.
        {"c.drawImageT(img, [0, 0, 1, 1], null, null, null, null, null)", "null"},
        {"c.drawImageT(img, [0, 0, 1], t, null, null, null, null)", "null"},
        {"c.drawImageT(img, [0, 0, 1, 1], t, [0, 0], null, null, null)", "null"},
        {"c.drawPanelT(img, [0, 0, 1, 1], t, null, [1, 2], null, null)", "null"},
        {"c.drawLinesT([[0, 0]], t, null, null)", "null"},
        {"c.drawLinesT([[0, 0], [2, 2]], img, null, null)", "null"},
        {"c.drawShapeT([[0, 0], [1, 1]], t, null, null)", "null"},
        // Clearing, pixels, saving and screen modes.
        {"c.clear(\"x\")", "false"},
        {"c.clear([1, 2])", "false"},
        {"c.end(); return c.getImageData(60, 0, 10, 10)", "null"},
        {"c.end(); return c.getImageData(\"a\", 0, 1, 1)", "null"},
        {"c.getImageData()", "null"}, // a drawing canvas has no texture to read
        {"c.end(); return c.setImageData(5)", "false"},
        {"c.end(); return c.setImageData({width = 1})", "false"},
        {"c.end(); return c.setImageData({width = 1, height = 1, data = [1, 2, 3]})", "false"},
        {"c.end(); return c.setImageData({width = 1, height = 1, data = [1, 2, 3, \"4\"]})", "false"},
        {"c.end(); return c.setImageData({width = 1, height = 1, data = [1, 2, 3, 4]}, 50, 0)", "false"},
        {"Graphics.saveImage(1, img)", "false"},
        {"Graphics.saveImage(\"x.png\", 1)", "false"},
        {"Graphics.saveImage(\"x.png\", img, 0, 10)", "false"},
        {"Graphics.saveImage(\"x.png\", img, 70000, 10)", "false"},
        {"Graphics.saveImage(\"x.png\", img, 10, 10, [0, 0, 1])", "false"},
        {"Graphics.saveImage(\"x.png\", c)", "false"}, // drawing: nothing to save
        {"Graphics.setScreenMode(3)", "false"},
        {"Graphics.setScreenMode(0)", "false"},
    };
    // Expressions that contain "return" already carry their own c.end(); the others become a
    // return statement, so c.clear("x") turns into return c.clear("x");.
    for (const Case& c : cases) {
        const std::string body = std::string(c.expression).find("return") == std::string::npos
                                      ? std::string("return ") + c.expression + ";"
                                      : std::string(c.expression) + ";";
        // The body runs in an immediately called function, so its return ends only that function.
        // A null result is then turned into the string "null", so false and null both compare as
        // the text the case expects.
        EXPECT_EQ(value("local r = (function() { " + body + " })(); return r == null ? \"null\" : r;"), c.expected)
            << c.expression;
    }
    // The saveImage cases name x.png in the working directory; each one is refused, so no such
    // file may exist afterwards.
    EXPECT_FALSE(std::filesystem::exists("x.png"));
}

// Wrong parameter counts, calls whose this belongs to another class, and constructors given values
// they refuse all throw, and the message must match exactly. The image-loading messages quote the
// path just as it was given.
TEST_F(LibGraphics, MissingArgumentsAndUnmadeObjectsThrow) {
    const Case cases[] = {
        {"c.drawImage(img)", "wrong number of parameters"},
        {"c.drawImage.call(t, img, [0, 0])", "'this' is not an instance of the method's class"},
        {"c.drawImage.call(null, img, [0, 0])", "'this' is not an instance of the method's class"},
        {"c.drawRectangle.call({}, [0, 0, 4, 4], 1)", "'this' is not an instance of the method's class"},
        {"c.drawLines()", "wrong number of parameters"},
        {"c.drawText(Graphics.Font(\"Sans\", 12), \"A\")", "wrong number of parameters"},
        {"c.drawText.call(t, Graphics.Font(\"Sans\", 12), \"A\", [0, 0])",
         "'this' is not an instance of the method's class"},
        {"c.drawImageT(img, [0, 0, 1, 1], t, null, null, null)", "wrong number of parameters"},
        {"c.getImageData(1, 2)", "wrong number of parameters"},
        {"c.setImageData()", "wrong number of parameters"},
        {"Graphics.getScreenCanvas_(1)", "wrong number of parameters"},
        {"Graphics.saveImage(\"x.png\", img, 3)", "wrong number of parameters"},
        {"Graphics.Canvas(1)", "wrong number of parameters"},
        {"Graphics.Canvas(\"1\", 1)", "wrong number of parameters"},
        {"Graphics.Canvas(0, 10)", "failed create instance"},
        {"Graphics.Canvas(70000, 10)", "failed create instance"},
        {"Graphics.Canvas(60000, 60000)", "failed create instance"}, // beyond the device's limit
        {"Graphics.Image(1)", "wrong number of parameters"},
        {"Graphics.Image(\"a.png\", 1)", "wrong number of parameters"},
        {"Graphics.Image(\"missing.png\")", "画像ファイル 'missing.png' の読み込みに失敗しました。"},
        {"Graphics.Image(\"dir\\\\missing.png\", true)", "画像ファイル 'dir\\missing.png' の読み込みに失敗しました。"},
        {"Graphics.Effect2D.Alphamask(img, 1.5)", "failed create instance"},
        {"Graphics.Effect2D.Alphamask(img, -0.1)", "failed create instance"},
        {"Graphics.Effect2D.Alphamask(t)", "failed create instance"},
        {"Graphics.Effect2D.Alphamask(c)", "failed create instance"}, // drawing: no texture
        {"Graphics.Effect2D.Alphamask(1)", "wrong number of parameters"},
        {"Graphics.Transform2D().translate(1)", "wrong number of parameters"},
    };
    for (const Case& c : cases) EXPECT_EQ(thrown(c.expression), c.expected) << c.expression;
}

// Text from both font classes and a script class derived from one; any other font, text,
// placement or colour is false.
TEST_F(LibGraphics, TextFromEveryFontClass) {
    // The twelve results are joined with spaces. The three fonts draw, even with a NUL inside the
    // text, and every later call with a wrong font object, text, placement, blend or colour
    // answers false.
    EXPECT_EQ(value(R"(
        local SubFont = class extends Graphics.Font {};
        local f = Graphics.Font("Sans", 12), g = Graphics.FontG("Sans", 12), s = SubFont("Sans", 12);
        local results = [
            c.drawText(f, "Ab", [0, 0]),
            c.drawText(g, "Ab", [0, 0], null, null, [255, 0, 0, 0]),
            c.drawText(s, "A\x00b", [0, 0, 20, 10], [255, 1, 2, 3], Graphics.Blend.ADD),
            c.drawText(t, "A", [0, 0]),
            c.drawText(null, "A", [0, 0]),
            c.drawText((class {})(), "A", [0, 0]),
            c.drawText(c, "A", [0, 0]),
            c.drawText(f, 5, [0, 0]),
            c.drawText(f, "A", [0]),
            c.drawText(f, "A", [0, 0], [1, 2]),
            c.drawText(f, "A", [0, 0], null, 99),
            c.drawText(f, "A", [0, 0], null, null, [1, 2]),
        ];
        local out = "";
        foreach (r in results) out += r + " ";
        return out;)"),
              "true true true false false false false false false false false false ");
}

// Each case draws on c, ends drawing and reads pixel (0, 0) over the blue background. Colours are
// alpha first: [255, 10, 20, 30] reads back as 10,20,30,255. Half-transparent red over blue gives
// 128 red and 127 blue, that is 255 x 128/255 and 255 x 127/255.
TEST_F(LibGraphics, ColoursPlacementsAndDefaults) {
    const Case cases[] = {
        // Colour arrays are alpha first; one element is white at that alpha.
        {"c.clear([255, 10, 20, 30])", "10,20,30,255"},
        {"c.clear([10, 20, 30])", "10,20,30,255"},
        {"c.clear([128])", "255,255,255,128"},
        {"c.clear([256 + 7, -1, 0x1FF, 3.9])", "255,255,3,7"}, // low 8 bits; floats truncate
        {"c.clear()", "0,0,0,0"},
        {"c.clear(null)", "0,0,0,0"},
        // Drawing defaults: the whole image, white, NORMAL blending.
        {"c.drawImage(img, [0, 0])", "255,0,0,255"},
        {"c.drawImage(img, [0, 0], null, null, null, null, null)", "255,0,0,255"},
        {"c.drawImage(img, [0, 0], [0, 0, 4, 4], [0.0], [128, 255, 255, 255])", "128,0,127,255"},
        {"c.drawImage(img, [0, 0], null, null, [255, 255, 255], Graphics.Blend.ADD)", "255,0,255,255"},
        // A point colour is one integer, red first: half-transparent red over blue.
        {"c.drawShape([[0, 0, 0xFF000080], [3, 0, 0xFF000080], [3, 3, 0xFF000080]])", "128,0,127,255"},
        {"c.drawLines([[0, 0], [3, 0]], [0, 255, 0])", "0,255,0,255"},
        {"c.drawCircle([0, 0, 4], Graphics.Paint.FILL, [255, 255, 0])", "255,255,0,255"},
        {"c.drawRectangle([0, 0, 4, 4, 99], Graphics.Paint.FILL)", "255,255,255,255"},
        {"c.drawRectangle([0, 0, 4, 4], Graphics.Paint.FILL, [0, 255, 0], Graphics.Blend.ADD)", "0,255,255,255"},
        // Canvases of a script class derived from Canvas, as the image and as the canvas.
        {"(function() { local s = Sub(4, 4); s.clear([255, 0, 255, 0]); return c.drawImage(s, [0, 0]); })()",
         "0,255,0,255"},
        {"(function() { local s = Sub(4, 4); s.begin(); local ok = s.drawImage(img, [0, 0]); s.end();"
         " return ok && c.drawImage(s, [0, 0], null, null, [128, 255, 255, 255]); })()",
         "128,0,127,255"},
        {"c.drawImageEx(img, [[0, 0, 0, 0], [4, 0, 1, 0], [4, 4, 1, 1], [0, 4, 0, 1, 0x00FF00FF]])", "255,0,0,255"},
        {"c.drawPanel(img, [0, 0, 20, 20])", "255,0,0,255"},
        {"c.drawImage(img, [0, 0], null, null, null, null, Graphics.Effect2D.Nega())", "0,255,255,255"},
        {"c.drawImage(img, [0, 0], null, null, [255, 0, 255, 0], null, Graphics.Effect2D.Fill())", "0,255,0,255"},
    };
    // ok is taken before c.end(), so the drawing call's result is kept. The pixel is read only
    // after drawing ends, since a drawing canvas has no texture for getImageData.
    for (const Case& c : cases)
        EXPECT_EQ(value(std::string("local ok = ") + c.expression + "; c.end(); return ok + \" \" + px(c, 0, 0);"),
                  std::string("true ") + c.expected)
            << c.expression;
}

// A placement's four numbers act as left, top, right and bottom, with right and bottom exclusive.
// [10, 20, 30, 30] colours (10, 20) through (29, 29), while (30, 30) and (9, 25) stay blue. From
// (10, 10), the 50 x 40 canvas leaves 40 x 30 pixels, which is 4800 bytes.
TEST_F(LibGraphics, StretchedPlacementsAndRegions) {
    EXPECT_EQ(value("c.drawImage(img, [10, 20, 30, 30]); c.end();"
                    "return px(c, 10, 20) + \" \" + px(c, 29, 29) + \" \" + px(c, 30, 30) + \" \" + px(c, 9, 25);"),
              "255,0,0,255 255,0,0,255 0,0,255,255 0,0,255,255");
    // getImageData clips to the image; setImageData keeps the table's own row stride.
    EXPECT_EQ(value("c.end(); local d = c.getImageData(10, 10, 100, 100);"
                    "return d.width + \" \" + d.height + \" \" + d.length + \" \" + d.data.len();"),
              "40 30 4800 4800");
    // The 10 x 10 table has 40 bytes per row, with 255 only in each row's first byte, which is
    // blue in this byte order. Placed at x 45, only five columns fit, yet row 9 still comes from
    // bytes 360 onward. So (45, 9) is blue at alpha 0, (46, 0) is all zero and (44, 0) is
    // untouched.
    EXPECT_EQ(value("c.end(); local data = []; for (local i = 0; i < 400; ++i) data.append(i % 40 == 0 ? 255 : 0);"
                    "local ok = c.setImageData({width = 10, height = 10, data = data}, 45, 0);"
                    "return ok + \" \" + px(c, 45, 9) + \" \" + px(c, 46, 0) + \" \" + px(c, 44, 0);"),
              "true 0,0,255,0 0,0,0,0 0,0,255,255");
}

// With a fresh t, drawImageT answers the placement box unchanged, as four numbers.
TEST_F(LibGraphics, TransformedDrawingsReturnTheirBox) {
    EXPECT_EQ(value("local b = c.drawImageT(img, [2, 3, 12, 13], t, null, null, null, null);"
                    "return b.len() + \":\" + b[0] + \",\" + b[1] + \",\" + b[2] + \",\" + b[3];"),
              "4:2,3,12,13");
    // The calls compose so that the first applies first. (3, 4) moved by 5 and then doubled gives
    // (16, 8), and (0, 0) gives (10, 0), so the box is 10,0,16,8 rather than the 5,0,11,8 that
    // scaling first would give.
    EXPECT_EQ(value("t.translate(5, 0); t.scale(2, 2);"
                    "local b = c.drawLinesT([[0, 0], [3, 4]], t, [255, 0, 0], Graphics.Blend.NORMAL);"
                    "return b[0] + \",\" + b[1] + \",\" + b[2] + \",\" + b[3];"),
              "10,0,16,8");
    // A clone is an independent copy of the matrix.
    EXPECT_EQ(value("t.translate(1, 1); local u = clone t; u.translate(10, 10);"
                    "local a = c.drawShapeT([[0, 0], [1, 0], [1, 1]], t, null, null);"
                    "local b = c.drawShapeT([[0, 0], [1, 0], [1, 1]], u, null, null);"
                    "return a[0] + \" \" + b[0] + \" \" + u.reset() + \" \" + t.set(u);"),
              "1 11 true true");
}

// The screen is the 64 x 48 size given in SetUp. getScreenCanvas hands back one shared object,
// while getScreenCanvas_ makes a new canvas of the same size on each call.
TEST_F(LibGraphics, ScreenFunctions) {
    EXPECT_EQ(value("return Graphics.getScreenWidth() + \"x\" + Graphics.getScreenHeight();"), "64x48");
    EXPECT_EQ(value("return Graphics.getScreenCanvas() == Graphics.getScreenCanvas();"), "true");
    EXPECT_EQ(value("return Graphics.getScreenCanvas_() == Graphics.getScreenCanvas_();"), "false");
    EXPECT_EQ(value("local s = Graphics.getScreenCanvas_(); return s.getWidth() + \"x\" + s.getHeight();"), "64x48");
    // clearScreen: no colour or a non-array is opaque black; an array of another length clears nothing.
    const Case cases[] = {
        {"Graphics.clearScreen()", "true 0,0,0,255"},
        {"Graphics.clearScreen([128])", "true 255,255,255,128"},
        {"Graphics.clearScreen(\"x\")", "true 0,0,0,255"},
        {"Graphics.clearScreen([1, 2])", "false 9,9,9,9"},
    };
    // The screen canvas is first cleared to [9, 9, 9, 9], so a clearScreen that changes nothing
    // leaves 9,9,9,9 at (0, 0).
    for (const Case& c : cases)
        EXPECT_EQ(value(std::string("local s = Graphics.getScreenCanvas(); s.clear([9, 9, 9, 9]); local ok = ") +
                        c.expression + "; return ok + \" \" + px(s, 0, 0);"),
                  c.expected)
            << c.expression;
    // The screen starts in mode 1, which is Graphics.Screen.WINDOW. changeScreenMode switches it
    // to 2, and setScreenMode brings it back.
    EXPECT_EQ(value("return Graphics.getScreenMode();"), "1");
    EXPECT_EQ(value("return Graphics.changeScreenMode() + \" \" + Graphics.getScreenMode() + \" \" +"
                    "Graphics.setScreenMode(Graphics.Screen.WINDOW) + \" \" + Graphics.getScreenMode();"),
              "true 2 true 1");
    // Only positive sizes are required of the display, since the test does not set the display's
    // size.
    EXPECT_EQ(value("return Graphics.getDisplayWidth() > 0 && Graphics.getDisplayHeight() > 0;"), "true");
}

TEST_F(LibGraphics, EffectsAndConstants) {
    // An Alphamask made without a rate reads 0.5. setBlendRate(2) is refused and leaves the rate
    // as it was, just as the constructor refuses 1.5 and -0.1, while 0.25 is taken.
    EXPECT_EQ(value("local m = Graphics.Effect2D.Alphamask(img); local r = m.getBlendRate();"
                    "local bad = m.setBlendRate(2); local good = m.setBlendRate(0.25);"
                    "return r + \" \" + bad + \" \" + good + \" \" + m.getBlendRate();"),
              "0.5 false true 0.25");
    // Each effect is its own class, so a Sepia is not a Gray.
    EXPECT_EQ(value("return (Graphics.Effect2D.Gray() instanceof Graphics.Effect2D.Gray) + \" \" +"
                    "(Graphics.Effect2D.Sepia() instanceof Graphics.Effect2D.Gray);"),
              "true false");
    // Every name in the C++ constant tables must read back in script as that entry's value, so the
    // two sides cannot drift apart.
    for (const auto& c : kBlendConstants)
        EXPECT_EQ(value(std::string("return Graphics.Blend.") + c.name + ";"), std::to_string(c.value));
    for (const auto& c : kScreenConstants)
        EXPECT_EQ(value(std::string("return Graphics.Screen.") + c.name + ";"), std::to_string(c.value));
    for (const auto& c : kPaintConstants)
        EXPECT_EQ(value(std::string("return Graphics.Paint.") + c.name + ";"), std::to_string(c.value));
}

} // namespace
