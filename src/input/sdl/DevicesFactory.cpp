// The one place that picks the input devices. It lives beside the backend so that the core
// library never depends on it; it sees only this declaration.
#include "input/IDevices.h"

namespace QvInput {
namespace Sdl {
std::shared_ptr<IDevices> createSdlDevices();
}

std::shared_ptr<IDevices> createDevices()
{
    return Sdl::createSdlDevices();
}

} // namespace QvInput
