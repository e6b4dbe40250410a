// Something that takes part in a window's message handling: the window itself, or a
// component (such as a menu) that is offered each message before the window's handlers.
#pragma once

#include "frame/EventResult.h"

#include <cstdint>

namespace QvFrame {

// The native window: an SDL_Window*, kept opaque so that callers need no SDL header.
using NativeHandle = void*;

class IComponent {
public:
    virtual ~IComponent() = default;
    virtual EventResult handleMessage(NativeHandle handle, uint32_t message, uint32_t wParam, int32_t lParam) = 0;
};

} // namespace QvFrame
