// One opened video file in the media player: the controls, and the latest decoded frame. The
// player decodes on its own threads and clock; everything here is called on the main thread.
#pragma once

#include <cstdint>

#include "graphics/IVideoControls.h"

namespace QvGraphics {

class IVideoData : public IVideoControls {
public:
    // The media played to its end (or stopped on an error); cleared by stop and setCursor.
    virtual bool isEnded() = 0;
    // The frame size, known from the start.
    virtual std::uint16_t getWidth() = 0;
    virtual std::uint16_t getHeight() = 0;
    // Copies the newest decoded frame into the frame buffer; false when there is none newer
    // than the one copied last.
    virtual bool lockFrame() = 0;
    virtual bool unlockFrame() = 0;
    // 32: blue, green, red, alpha.
    virtual unsigned getBitsPerPixel() = 0;
    // The frame buffer: top-down rows of getWidth() pixels.
    virtual std::uint8_t* pixelAt(std::uint32_t x, std::uint32_t y) = 0;
    virtual std::uint8_t* rowAt(std::uint32_t y) = 0;
    virtual std::uint8_t* getBits() = 0;
};

} // namespace QvGraphics
