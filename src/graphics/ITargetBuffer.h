// The colour or depth surface of a render target.
#pragma once

#include <cstdint>

namespace QvGraphics {

class ITargetBuffer {
public:
    virtual ~ITargetBuffer() = default;
    virtual std::uint16_t getWidth() const = 0;
    virtual std::uint16_t getHeight() const = 0;
};

} // namespace QvGraphics
