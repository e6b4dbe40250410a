/* A plug-in for the host's tests that looks at the window handle it was given from the window
 * system's side. It registers windowTitle(): the X11 title of that window, or "no window" when
 * the handle is null (headless), or "not a window" when the X server does not know it. */
#include "quorvantis/plugin.h"

#include <X11/Xlib.h>

#include <stdint.h>
#include <stdio.h>

static const QvPluginApi* sq;
static void* window;

/* An unknown window id makes the X server answer with an error, which must not end the process. */
static int ignoreError(Display* display, XErrorEvent* error)
{
    (void)display;
    (void)error;
    return 0;
}

static SQInteger windowTitle(HSQUIRRELVM v)
{
    char title[256] = "not a window";
    if (!window) {
        snprintf(title, sizeof title, "no window");
    } else {
        Display* display = XOpenDisplay(NULL);
        char* name = NULL;
        int (*previous)(Display*, XErrorEvent*) = XSetErrorHandler(ignoreError);
        if (display && XFetchName(display, (Window)(uintptr_t)window, &name) && name) {
            snprintf(title, sizeof title, "%s", name);
            XFree(name);
        }
        if (display) {
            XSync(display, False);
            XCloseDisplay(display);
        }
        XSetErrorHandler(previous);
    }
    /* The titles the tests set are ASCII; the machine's strings are 16-bit. */
    SQChar text[256];
    size_t length = 0;
    for (; title[length] && length < sizeof text / sizeof text[0]; ++length)
        text[length] = (unsigned char)title[length] < 0x80 ? (SQChar)title[length] : (SQChar)'?';
    sq->pushstring(v, text, (SQInteger)length);
    return 1;
}

QV_PLUGIN_EXPORT int32_t onSetup(const QvPluginSetup* setup, const QvPluginApi* api)
{
    HSQUIRRELVM v = setup->vm;
    sq = api;
    window = setup->window;
    sq->pushroottable(v);
    sq->pushstring(v, _SC("windowTitle"), -1);
    sq->newclosure(v, windowTitle, 0);
    sq->newslot(v, -3, SQFalse);
    sq->pop(v, 1);
    return 0;
}
