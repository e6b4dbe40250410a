// The input devices as the frame input reads them: keyboard, mouse and joysticks, and the
// system cursor. The one implementation over SDL lives in sdl/; tests put their own in its place.
#pragma once

#include "input/InputState.h"

#include <memory>

namespace QvInput {

class IDevices {
public:
    virtual ~IDevices() = default;
    // Fills state with what the devices hold at this moment, for the window (an SDL_Window*, or
    // null): the cursor relative to it and whether it has the keyboard focus. The wheel counts
    // the whole notches since the previous read.
    virtual void read(void* window, InputState& state) = 0;
    // Moves the system cursor to client coordinates of the window.
    virtual void warpCursor(void* window, int32_t x, int32_t y) = 0;
    // Shows or hides the system cursor over the program's window.
    virtual void showCursor(bool shown) = 0;
};

// The devices of the platform (SDL's keyboard, mouse and joysticks). Needs SDL's video set up
// (the main window exists); never empty.
std::shared_ptr<IDevices> createDevices();

} // namespace QvInput
