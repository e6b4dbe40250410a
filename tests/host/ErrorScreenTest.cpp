// The error screen: with `debug` on and a window on a real display, a run ended by a script
// error keeps its window, showing the report, until a key is pressed or the window is closed.
// Headless or with `debug` off nothing waits. The window cases need an X server (the
// host_error_screen_x11 test runs them under xvfb-run) and are skipped without one.
#include "support/ProgramRunner.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <cstdlib>
#include <cstring>
#include <thread>

// Last: Xlib's macros (None, Bool, Status) would break the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

constexpr int kErrorStatus = 99999 & 0xFF;

void writeProgram(const QvTest::ProgramDir& dir, bool debug, const std::string& title)
{
    dir.write("setup.nut", std::string("debug = ") + (debug ? "true" : "false") +
                               "; width = 320; height = 240; title = \"" + title + "\";");
    dir.write("start.nut", "halt();\nthrow \"shown on the error screen\";\n");
}

bool onX11()
{
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return std::getenv("DISPLAY") && driver && std::strcmp(driver, "x11") == 0;
}

TEST(ErrorScreen, HeadlessOrWithoutDebugNothingWaits)
{
    struct Case {
        const char* name;
        bool debug;
        std::vector<std::string> environment;
    };
    const Case cases[] = {
        {"debug, offscreen", true, {"SDL_VIDEODRIVER=offscreen"}},
        {"no debug", false, {}},
    };
    for (const Case& c : cases) {
        QvTest::ProgramDir dir;
        writeProgram(dir, c.debug, "no wait");
        const QvTest::ProgramResult result = QvTest::runProgram(dir.path(), {}, std::chrono::seconds(60), c.environment);
        EXPECT_FALSE(result.timedOut) << c.name;
        EXPECT_EQ(result.exitCode, kErrorStatus) << c.name;
        EXPECT_NE(result.errors.find("shown on the error screen"), std::string::npos) << c.name;
    }
}

// A top-level window by its title; 0 when there is none.
Window findWindow(Display* display, const std::string& title)
{
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        char* name = nullptr;
        if (XFetchName(display, children[i], &name) && name) {
            if (title == name)
                found = children[i];
            XFree(name);
        }
    }
    if (children)
        XFree(children);
    return found;
}

// Shares of the window's pixels in the error screen's background colour and in light text.
struct ScreenLook {
    double background = 0;
    double text = 0;
};

ScreenLook look(Display* display, Window window)
{
    ScreenLook result;
    XImage* image = XGetImage(display, window, 0, 0, 320, 240, AllPlanes, ZPixmap);
    if (!image)
        return result;
    long background = 0, text = 0;
    for (int y = 0; y < 240; ++y) {
        for (int x = 0; x < 320; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            const int r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
            background += r == 0x30 && g == 0x10 && b == 0x10;
            text += r > 0xC0 && g > 0xC0 && b > 0xC0;
        }
    }
    XDestroyImage(image);
    result.background = background / (320.0 * 240.0);
    result.text = text / (320.0 * 240.0);
    return result;
}

TEST(ErrorScreenX11, ReportStaysInTheWindowUntilAKeyOrTheCloseBox)
{
    if (!onX11())
        GTEST_SKIP() << "needs an X server (xvfb-run)";
    Display* display = XOpenDisplay(nullptr);
    ASSERT_TRUE(display);
    const bool haveXdotool = std::system("command -v xdotool > /dev/null") == 0;
    for (const char* way : {"key", "close"}) {
        if (std::string(way) == "key" && !haveXdotool)
            continue;
        QvTest::ProgramDir dir;
        const std::string title = std::string("error screen ") + way + " " + std::to_string(getpid());
        writeProgram(dir, true, title);
        auto process = QvTest::startProgram(dir.path());
        ASSERT_TRUE(QvTest::waitForFile(dir.path() / "error.txt")) << way;

        // The report replaces the picture and stays there.
        Window window = 0;
        ScreenLook seen;
        for (int tries = 0; tries < 100 && seen.background < 0.5; ++tries) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            window = window ? window : findWindow(display, title);
            if (window)
                seen = look(display, window);
        }
        ASSERT_TRUE(window) << way << ": the window went";
        EXPECT_GT(seen.background, 0.5) << way;
        EXPECT_GT(seen.text, 0.005) << way << ": no report written";
        std::this_thread::sleep_for(std::chrono::seconds(1));
        EXPECT_TRUE(findWindow(display, title)) << way << ": the window did not wait";

        if (std::string(way) == "key")
            std::system(("xdotool key --window " + std::to_string(window) + " space").c_str());
        else
            process->signal(SIGTERM); // a close request, like the close box
        const QvTest::ProgramResult result = process->wait(std::chrono::seconds(20));
        EXPECT_FALSE(result.timedOut) << way;
        EXPECT_EQ(result.exitCode, kErrorStatus) << way;
    }
    XCloseDisplay(display);
}

} // namespace
