// The primary display's size from SDL's video subsystem (which the main window brings up).
#include "frame/Display.h"

#include <SDL.h>

namespace QvFrame {

DisplaySize getPrimaryDisplaySize() {
    SDL_DisplayMode mode;
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || SDL_GetDesktopDisplayMode(0, &mode) != 0) return {};
    return {mode.w, mode.h};
}

} // namespace QvFrame
