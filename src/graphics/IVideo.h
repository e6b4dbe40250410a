// A video drawn like any image: its texture shows the playing video's latest frame.
#pragma once

#include <cstdint>
#include <memory>

#include "graphics/ITexture.h"
#include "graphics/IVideoControls.h"

namespace QvGraphics {

class IVideo : public IVideoControls {
public:
    virtual std::uint16_t getWidth() const = 0;
    virtual std::uint16_t getHeight() const = 0;
    virtual std::shared_ptr<ITexture> getTexture() const = 0;
};

} // namespace QvGraphics
