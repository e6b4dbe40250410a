// One named physical input (key.space, mouse.x, joy0.btn3): read on demand as an integer, 1 or 0
// for a key or button, a coordinate for the cursor, a count of notches for the wheel.
#pragma once

#include <cstdint>

namespace QvInput {

class IGetter {
public:
    virtual ~IGetter() = default;
    // The input's value in the current frame. Never fails: an input that cannot be read gives
    // 0 (keys, buttons, joysticks) or -1 (cursor).
    virtual int32_t get() = 0;
};

} // namespace QvInput
