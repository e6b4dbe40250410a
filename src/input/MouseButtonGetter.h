// mouse.left, mouse.right, mouse.middle, mouse.ex1, mouse.ex2: whether a mouse button is held
// in the current frame, by the button's virtual-key code (1, 2, 4, 5, 6).
#pragma once

#include "input/IGetter.h"

namespace QvInput {

class MouseButtonGetter final : public IGetter {
public:
    // code: the virtual-key code; -1 for none (always 0).
    explicit MouseButtonGetter(int code) : code_(code) {}
    int32_t get() override;

private:
    int code_;
};

} // namespace QvInput
