// mouse.x, mouse.y (client coordinates of the window, negative left of or above it) and
// mouse.gx, mouse.gy (screen coordinates).
#pragma once

#include "input/IGetter.h"

namespace QvInput {

class MouseCursorGetter final : public IGetter {
public:
    // axis: 0 for x, 1 for y; any other axis reads -1.
    MouseCursorGetter(int axis, bool client) : axis_(axis), client_(client) {}
    int32_t get() override;

private:
    int axis_;
    bool client_;
};

} // namespace QvInput
