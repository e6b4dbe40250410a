// The platform's own handle of the main window, for plug-ins that draw into it or talk to the
// window system themselves, and the window system's account of a failure.
#pragma once

#include <string>

namespace QvFrame {
class IWindow;
}

namespace Quorvantis {

// Under X11 the Window id (as a pointer-sized value), under Wayland the wl_surface; null for
// no window, a closed one, or a video driver without native windows (offscreen, dummy).
void* nativeWindowHandle(QvFrame::IWindow* window);

// False for the video drivers that show nothing (offscreen, dummy): no dialog, no screen
// worth waiting on.
bool windowSystemShowsWindows();

// The window system's own words for its last failure (for example why no window opened);
// empty when it has none.
std::string windowSystemError();

} // namespace Quorvantis
