// A button: while the window is inactive it reports a fixed value (0 for every button the
// Input library makes), so keys held when the focus goes read as released.
#pragma once

#include "input/AbstractComponent.h"

namespace QvInput::Core {

class VolatileComponent final : public AbstractComponent {
public:
    explicit VolatileComponent(int32_t held = 0) : AbstractComponent(held) {}
    int32_t resolve(bool active, int32_t value) override { return active ? value : held_; }
};

} // namespace QvInput::Core
