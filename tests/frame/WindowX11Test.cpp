// A real X11 window: runs only with SDL_VIDEODRIVER=x11 (the frame_x11_window test starts
// it under xvfb-run) and asks the X server, not SDL, for the size, position and title.
#include "frame/Window.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdlib>
#include <cstring>
#include <string>

TEST(WindowX11, ClientAreaIsExactCentredAndTitled) {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    // Without the x11 driver the SDL window has no X window to inspect.
    if (!driver || std::strcmp(driver, "x11") != 0) GTEST_SKIP() << "needs an X server (xvfb-run)";

    auto window = QvFrame::createWindow(u"Quorvantis \u30c6\u30b9\u30c8", 640, 480);
    ASSERT_TRUE(window);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(static_cast<SDL_Window*>(window->getHandle()), &info));
    ASSERT_EQ(info.subsystem, SDL_SYSWM_X11);
    Display* display = info.info.x11.display;
    ::Window xwindow = info.info.x11.window;
    // XSync waits until the server has handled every request made so far, so the queries below see
    // the window as it was created.
    XSync(display, False);

    XWindowAttributes attributes;
    ASSERT_NE(XGetWindowAttributes(display, xwindow, &attributes), 0);
    EXPECT_EQ(attributes.width, 640);
    EXPECT_EQ(attributes.height, 480);

    int x = 0, y = 0;
    ::Window child;
    // Translating the client window's origin into root coordinates gives the client area's
    // position, whatever frame surrounds it.
    XTranslateCoordinates(display, xwindow, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    const Screen* screen = DefaultScreenOfDisplay(display);
    // Centred: on a 1024 x 768 screen this expects (1024 - 640) / 2 = 192 and (768 - 480) / 2 =
    // 144.
    EXPECT_EQ(x, (WidthOfScreen(screen) - 640) / 2);
    EXPECT_EQ(y, (HeightOfScreen(screen) - 480) / 2);

    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    // Reads up to 1024 32-bit units of _NET_WM_NAME as UTF8_STRING, whose items are bytes, so
    // count is the title's byte length.
    ASSERT_EQ(XGetWindowProperty(display, xwindow, XInternAtom(display, "_NET_WM_NAME", False), 0, 1024, False,
                                 XInternAtom(display, "UTF8_STRING", False), &type, &format, &count, &after, &data),
              Success);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data), count), "Quorvantis \xe3\x83\x86\xe3\x82\xb9\xe3\x83\x88");
    XFree(data);
}
