// A render target: a colour texture plus a 16-bit depth buffer of the same size.
#pragma once

#include <cstdint>
#include <memory>

#include "graphics/ITargetBuffer.h"
#include "graphics/ITexture.h"

namespace QvGraphics {

class ITarget {
public:
    virtual ~ITarget() = default;
    virtual std::uint16_t getWidth() const = 0;
    virtual std::uint16_t getHeight() const = 0;
    virtual std::shared_ptr<ITexture> getTexture() const = 0;
    virtual std::shared_ptr<ITargetBuffer> getColorBuffer() const = 0;
    virtual std::shared_ptr<ITargetBuffer> getDepthBuffer() const = 0;
    // Keeps a system-memory copy of the colour contents, restored after a device reset.
    virtual bool backup() = 0;
    virtual bool clearBackup() = 0;
};

} // namespace QvGraphics
