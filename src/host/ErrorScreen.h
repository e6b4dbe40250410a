// The error screen: with `debug` on and a window on a real display, a run that ended with a
// script error shows its report in the window until a key is pressed or the window is
// closed. Headless (offscreen or dummy video) or with `debug` off nothing waits.
#pragma once

#include "host/FrameTools.h"

#include <string>

namespace Quorvantis {

// Whether an error screen can be seen: a current window on a video driver with a display.
bool errorScreenVisible();

// Shows the report and waits as described above; returns at once when it cannot be seen.
void showErrorScreen(const ScreenServices& screen, const std::string& report);

} // namespace Quorvantis
