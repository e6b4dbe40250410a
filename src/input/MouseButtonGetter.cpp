// Reads the frame's button state, which the devices keep from the window's button events.
#include "input/MouseButtonGetter.h"

#include "input/FrameInput.h"

namespace QvInput {

int32_t MouseButtonGetter::get()
{
    return frameInput().state().isDown(code_) ? 1 : 0;
}

} // namespace QvInput
