// The graphics context and module-level state: start-up rules, callbacks, the frame cycle
// (on the null engine and read back from OpenGL) and one draw call for a frame of sprites.
#include "GlFixture.h"

#include "graphics/Graphics.h"
#include "graphics/NullEngine.h"

using namespace QvGraphics;
using namespace QvGraphicsTest;

namespace {

// Each event is appended to the shared log as "name:event", so one vector shows the order across
// several callbacks. isFinished only reports the public flag, which the test sets by hand.
class RecordingCallback : public ICallback {
public:
    explicit RecordingCallback(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {}
    bool isFinished() override { return finished; }
    void onFrameStart() override { log_.push_back(name_ + ":start"); }
    void onFrameEnd() override { log_.push_back(name_ + ":end"); }
    void onContextEnd() override { log_.push_back(name_ + ":context"); }
    bool finished = false;

private:
    // Held by reference, so the vector must outlive every callback that writes to it.
    std::vector<std::string>& log_;
    std::string name_;
};

// Calls stopGraphics when the scope ends, so module-level state does not carry into the next test
// even when an ASSERT returns early.
struct GraphicsSession {
    ~GraphicsSession() { stopGraphics(); }
};

} // namespace

TEST(Context, StartsOnceAndOnlyWithGlsl) {
    GraphicsSession session;
    // An engine that reports "HLSL" is refused, and module state stays empty: there is no context,
    // canvas creation returns null and presentScreen fails.
    EXPECT_FALSE(startGraphics(std::make_shared<NullEngine>(640, 480, "HLSL"), nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(getContext(), nullptr);
    EXPECT_EQ(createCanvas(4, 4), nullptr);
    EXPECT_FALSE(presentScreen());

    auto engine = std::make_shared<NullEngine>(320, 240);
    ASSERT_TRUE(startGraphics(engine, nullptr, nullptr, nullptr, nullptr));
    auto screen = getScreenCanvas();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->getWidth(), 320);
    EXPECT_EQ(screen->getHeight(), 240);
    EXPECT_EQ(getEngine(), engine);
    // A second start while one is running fails and leaves the first engine and screen canvas in
    // place.
    EXPECT_FALSE(startGraphics(std::make_shared<NullEngine>(), nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(getEngine(), engine);
    EXPECT_EQ(getScreenCanvas(), screen);
    EXPECT_TRUE(createCanvas(8, 8));

    // Stopping clears the screen canvas and the engine. The session's destructor then calls
    // stopGraphics a second time, on state that is already stopped.
    stopGraphics();
    EXPECT_EQ(getScreenCanvas(), nullptr);
    EXPECT_EQ(getEngine(), nullptr);
}

TEST(Context, CallbacksRunInOrderUntilFinishedOrGone) {
    std::vector<std::string> log;
    auto engine = std::make_shared<NullEngine>();
    // Context::create works without the module-level start, so this test needs no session.
    auto context = Context::create(engine);
    ASSERT_TRUE(context);
    auto strong = std::make_shared<RecordingCallback>(log, "strong");
    auto weak = std::make_shared<RecordingCallback>(log, "weak");
    auto gone = std::make_shared<RecordingCallback>(log, "gone");
    EXPECT_FALSE(context->addCallback(nullptr));
    EXPECT_TRUE(context->addWeakCallback(weak));
    EXPECT_TRUE(context->addWeakCallback(gone));
    // Weak callbacks are added first, yet the log lists the strong one first.
    EXPECT_TRUE(context->addCallback(strong));
    context->beginFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"strong:start", "weak:start", "gone:start"}));

    log.clear();
    // Releasing the only owner of "gone" lets the context skip it. Marking "strong" finished
    // removes it at the next beginFrame, before any onFrameStart is called.
    gone.reset();
    strong->finished = true;
    context->beginFrame();
    strong->finished = false; // removed for good: it is not called again
    context->present(nullptr);
    // Destroying the context sends onContextEnd to each remaining callback. Only "weak" is left to
    // receive it.
    context.reset();
    EXPECT_EQ(log, (std::vector<std::string>{"weak:start", "weak:end", "weak:context"}));
}

TEST(Context, PresentDrawsOneQuadOverTheBackBuffer) {
    auto engine = std::make_shared<NullEngine>(320, 240);
    auto context = Context::create(engine);
    auto texture = engine->createTexture(320, 240, FORMAT_ARGB);
    // The mode change is counted only once the next frame begins.
    engine->setScreenMode(FULL);
    context->beginFrame();
    EXPECT_EQ(engine->screenSwitches, 1);
    EXPECT_TRUE(context->present(texture));
    ASSERT_EQ(engine->draws.size(), 1u);
    const auto& d = engine->draws[0];
    EXPECT_EQ(d.type, TRIANGLE_FAN);
    EXPECT_EQ(d.primitives, 2u);
    EXPECT_EQ(d.blend, NORMAL);
    EXPECT_EQ(d.target, nullptr);
    // Four vertices drawn as a two-triangle fan give one screen-sized quad, drawn onto the back
    // buffer (null target).
    ASSERT_EQ(d.vertices.size(), 4 * sizeof(Vertex2d));
    Vertex2d v[4];
    std::memcpy(v, d.vertices.data(), sizeof(v));
    // The quad is shifted by half a pixel. With a 320×240 screen it spans -0.5 to 319.5 in x and
    // to 239.5 in y. The texture is the same size, so u reaches exactly 1.
    EXPECT_FLOAT_EQ(v[0].x, -0.5f);
    EXPECT_FLOAT_EQ(v[2].x, 319.5f);
    EXPECT_FLOAT_EQ(v[2].y, 239.5f);
    EXPECT_FLOAT_EQ(v[2].u, 1.0f);
    // An all-ones vertex colour leaves the texture untinted.
    EXPECT_EQ(v[3].color, 0xFFFFFFFFu);
    EXPECT_EQ(engine->scenesEnded, 1);
    EXPECT_EQ(engine->presents, 1);
}

using ContextGlTest = GlFixture;

TEST_F(ContextGlTest, ScreenCycleReproducesTheScreenCanvas) {
    GraphicsSession session;
    ASSERT_TRUE(startGraphics(engine, nullptr, nullptr, nullptr, nullptr));
    auto screen = getScreenCanvas();
    engine->setTarget(nullptr);
    // The back buffer is filled with this colour first, so it shows wherever the screen canvas
    // stays transparent.
    engine->clear(0xFF0000FF); // what the back buffer held before
    ASSERT_TRUE(beginFrame());
    engine->setTarget(screen->getTarget());
    // The canvas is cleared to fully transparent, so its unpainted pixels leave the old
    // back-buffer contents visible once presented.
    engine->clear(0x00000000);
    // quad(x, y, w, h, colour) covers pixels x to x+w-1 and y to y+h-1. Quad a therefore spans
    // 3..7 by 2..5, which is why (7,5) is red while (8,5), (7,6) and (2,2) keep the old colour.
    std::vector<Vertex2d> a = quad(3, 2, 5, 4, 0xFFFF0000), b = quad(90, 60, 6, 4, 0x80FFFFFF);
    // With NONE blending inside the canvas, b's 0x80 alpha is stored as is, and only takes effect
    // when the canvas is blended onto the back buffer.
    screen->getRenderer().submit(TRIANGLE_FAN, NONE, nullptr, nullptr, a.data(), a.size() * sizeof(Vertex2d));
    screen->getRenderer().submit(TRIANGLE_FAN, NONE, nullptr, nullptr, b.data(), b.size() * sizeof(Vertex2d));
    ASSERT_TRUE(presentScreen());
    // Drawn 1:1 and blended NORMAL over the old contents.
    EXPECT_EQ(backPixel(3, 2), 0xFFFF0000u);
    EXPECT_EQ(backPixel(7, 5), 0xFFFF0000u);
    EXPECT_EQ(backPixel(8, 5), 0xFF0000FFu);
    EXPECT_EQ(backPixel(7, 6), 0xFF0000FFu);
    EXPECT_EQ(backPixel(2, 2), 0xFF0000FFu);
    // The half-transparent white lands over the old colour at about half of each. The tolerance of
    // 1 absorbs rounding.
    EXPECT_TRUE(near(backPixel(95, 63), 0xFF808080u | 0x7Fu, 1));
}

// Ten thousand sprites of one image: the early first batch and one more.
TEST_F(ContextGlTest, TenThousandSpritesAreTwoDrawCalls) {
    auto texture = solidTexture(32, 32, 0xFFFFFFFF);
    auto target = engine->createTarget(kWidth, kHeight, FORMAT_ARGB);
    // The renderer batches submits that share texture and blend. Only the draw-call count is
    // checked, not pixels.
    auto renderer = Renderer2d::create(engine, target);
    std::vector<Vertex2d> v;
    // Counting from this baseline leaves out any draws the fixture made earlier.
    const auto before = engine->getDrawCalls();
    for (int i = 0; i < 10000; ++i) {
        // Positions vary from quad to quad, but texture and blend stay the same, so position does
        // not split batches.
        v = quad(float(i % 64), float(i % 32), 32, 32, 0xFFFFFFFF, 0, 0, 1, 1);
        ASSERT_TRUE(renderer->submit(TRIANGLE_FAN, NORMAL, nullptr, texture, v.data(), v.size() * sizeof(Vertex2d)));
    }
    ASSERT_TRUE(renderer->flush());
    EXPECT_EQ(engine->getDrawCalls() - before, 2u);
}

// An opaque screen canvas reaches the window in one pass with the pixels the long way gives
// (drawn over the back buffer, which is then presented); a translucent screen after it is
// drawn over that frame, which the back buffer kept.
TEST_F(ContextGlTest, OpaqueScreensArePresentedInOnePassWithTheSamePixels) {
    GraphicsSession session;
    ASSERT_TRUE(startGraphics(engine, nullptr, nullptr, nullptr, nullptr));
    auto screen = getScreenCanvas();
    // Clears the screen canvas, adds an opaque and a half-transparent quad, and flushes. The
    // canvas target then holds the finished frame before the back buffer is touched.
    auto paint = [&](Color background) {
        screen->clear(background);
        std::vector<Vertex2d> a = quad(3, 2, 5, 4, 0xFFFF0000), b = quad(20, 10, 30, 20, 0x8000FF00);
        screen->getRenderer().submit(TRIANGLE_FAN, NORMAL, nullptr, nullptr, a.data(), a.size() * sizeof(Vertex2d));
        screen->getRenderer().submit(TRIANGLE_FAN, NORMAL, nullptr, nullptr, b.data(), b.size() * sizeof(Vertex2d));
        screen->getRenderer().flush();
    };

    // The long way, by hand: the screen drawn over the back buffer, which is presented.
    paint(0xFF102030);
    engine->setTarget(nullptr);
    engine->clear(0xFF000000);
    std::vector<Vertex2d> whole = quad(0, 0, kWidth, kHeight, 0xFFFFFFFF);
    ASSERT_TRUE(draw(nullptr, whole, NORMAL, screen->getTarget()->getTexture()));
    ASSERT_TRUE(engine->present());
    const auto longWay = windowPixels();

    engine->setTarget(nullptr);
    // A different back-buffer colour before the real cycle means a match with longWay proves the
    // old contents played no part.
    engine->clear(0xFF0000FF);
    paint(0xFF102030);
    auto drawCalls = engine->getDrawCalls();
    ASSERT_TRUE(beginFrame());
    ASSERT_TRUE(presentScreen());
    EXPECT_EQ(engine->getDrawCalls(), drawCalls) << "one pass, no draw onto the back buffer";
    EXPECT_EQ(windowPixels(), longWay);
    // The back buffer also ends up holding the presented frame. The translucent step below draws
    // over it.
    EXPECT_EQ(backPixels(), longWay);

    // Cleared to transparent, only the green quad covers anything: the rest is the last frame.
    paint(0x00000000);
    drawCalls = engine->getDrawCalls();
    ASSERT_TRUE(beginFrame());
    ASSERT_TRUE(presentScreen());
    // The translucent canvas costs exactly one draw, blending it over the back buffer.
    EXPECT_EQ(engine->getDrawCalls(), drawCalls + 1);
    const auto after = windowPixels();
    // Indices are row times kWidth plus column, computed in size_t. (90,60) lies outside both
    // quads (green covers 20..49 by 10..29), so it still shows the opaque frame's background.
    EXPECT_EQ(after[std::size_t(2) * kWidth + 3], longWay[std::size_t(2) * kWidth + 3]) << "the red quad, drawn again";
    EXPECT_EQ(after[std::size_t(60) * kWidth + 90], 0xFF102030u) << "last frame's background";
    EXPECT_EQ(after, backPixels());
}
