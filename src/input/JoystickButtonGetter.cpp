// Reads the frame's joystick inputs; the devices work out directions and buttons once per frame
// (see JoystickInputs.h).
#include "input/JoystickButtonGetter.h"

#include "input/FrameInput.h"

namespace QvInput {

int32_t JoystickButtonGetter::get()
{
    if (id_ < 0 || id_ >= JoystickCount || type_ < 0 || type_ > 15)
        return 0;
    return (frameInput().state().joysticks[static_cast<size_t>(id_)] >> type_) & 1;
}

} // namespace QvInput
