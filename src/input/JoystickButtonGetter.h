// joyN.left, joyN.up, joyN.right, joyN.down (the stick past a third of its way) and
// joyN.btn1 to joyN.btn12, for joysticks 0 to 3. A joystick that is not plugged in reads 0;
// one plugged in later is read from its next frame on.
#pragma once

#include "input/IGetter.h"

namespace QvInput {

class JoystickButtonGetter final : public IGetter {
public:
    // id: 0 to 3; type: 0 left, 1 up, 2 right, 3 down, 4 to 15 buttons 1 to 12. Anything else
    // reads 0.
    JoystickButtonGetter(int id, int type) : id_(id), type_(type) {}
    int32_t get() override;

private:
    int id_;
    int type_;
};

} // namespace QvInput
