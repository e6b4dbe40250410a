// Reads the frame's key state. The devices only see keys while the window has the keyboard
// focus: this is the focus-bound state of the window system, not a system-wide one.
#include "input/KeyboardGetter.h"

#include "input/FrameInput.h"

namespace QvInput {

int32_t KeyboardGetter::get()
{
    return frameInput().state().isDown(code_) ? 1 : 0;
}

} // namespace QvInput
