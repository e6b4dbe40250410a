// The window system's handle behind the SDL window, through SDL's window-manager info, and
// SDL's error text.
#include "host/NativeWindow.h"

#include "frame/IWindow.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <cstdint>
#include <cstring>

namespace Quorvantis {

// Asks SDL for the window-manager info of the window and returns the handle of whichever subsystem
// SDL reports; a subsystem whose driver was not compiled in, or any other, falls to the default
// and yields null.
void* nativeWindowHandle(QvFrame::IWindow* window)
{
    SDL_Window* sdlWindow = window ? static_cast<SDL_Window*>(window->getHandle()) : nullptr;
    if (!sdlWindow)
        return nullptr;
    SDL_SysWMinfo info;
    // SDL_GetWindowWMInfo reads the version the caller was built against from info.version, so it
    // has to be filled before the call.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(sdlWindow, &info))
        return nullptr;
    switch (info.subsystem) {
#if defined(SDL_VIDEO_DRIVER_X11)
    case SDL_SYSWM_X11:
        // An X11 Window is an integer id, not a pointer; it is widened through uintptr_t to
        // pointer size.
        return reinterpret_cast<void*>(static_cast<uintptr_t>(info.info.x11.window));
#endif
#if defined(SDL_VIDEO_DRIVER_WAYLAND)
    case SDL_SYSWM_WAYLAND:
        return info.info.wl.surface;
#endif
    default:
        return nullptr;
    }
}

bool windowSystemShowsWindows()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    // A null driver name (video not set up) also counts as showing nothing.
    return driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
}

std::string windowSystemError()
{
    const char* error = SDL_GetError();
    // SDL's null becomes the empty string, so callers only test for empty.
    return error ? error : "";
}

} // namespace Quorvantis
