// The one place that picks the graphics backend. It lives beside the backend so that the
// core library (logic, null engine) never depends on it; it sees only this declaration.
#include "graphics/IEngine.h"

struct SDL_Window;

namespace QvGraphics {
namespace Gl {
std::shared_ptr<IEngine> createGlEngine(SDL_Window* window, std::uint16_t width, std::uint16_t height);
}

std::shared_ptr<IEngine> createEngine(void* window, std::uint16_t width, std::uint16_t height) {
    return Gl::createGlEngine(static_cast<SDL_Window*>(window), width, height);
}

} // namespace QvGraphics
