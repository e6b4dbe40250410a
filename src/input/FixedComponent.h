// An axis: while the window is inactive it keeps reporting the last value it read while active.
#pragma once

#include "input/AbstractComponent.h"

namespace QvInput::Core {

class FixedComponent final : public AbstractComponent {
public:
    FixedComponent() : AbstractComponent(0) {}
    int32_t resolve(bool active, int32_t value) override
    {
        if (active)
            held_ = value;
        return held_;
    }
};

} // namespace QvInput::Core
