// Reads the frame's cursor position.
#include "input/MouseCursorGetter.h"

#include "input/FrameInput.h"

namespace QvInput {

int32_t MouseCursorGetter::get()
{
    const InputState& state = frameInput().state();
    switch (axis_) {
    // client_ picks the window's client coordinates over the screen's; both come from the frame
    // state, so replays read alike.
    case 0: return client_ ? state.cursorX : state.screenX;
    case 1: return client_ ? state.cursorY : state.screenY;
    default: return -1;
    }
}

} // namespace QvInput
