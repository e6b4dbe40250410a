// A transformation of a component's summed value. None is implemented yet and scripts cannot
// set one; a component without an effect passes its sum through.
#pragma once

#include <cstdint>

namespace QvInput {

class IEffect {
public:
    virtual ~IEffect() = default;
    virtual int32_t apply(int32_t value) = 0;
};

} // namespace QvInput
