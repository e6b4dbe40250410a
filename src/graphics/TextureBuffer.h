// ITextureBuffer over a block of memory owned by the texture that handed it out.
#pragma once

#include "graphics/ITextureBuffer.h"

namespace QvGraphics {

// Only the pointer is held, and pixelAt assumes four bytes per pixel whatever the format says.
class TextureBuffer : public ITextureBuffer {
public:
    TextureBuffer(std::uint8_t* bits, std::uint16_t width, std::uint16_t height, std::uint32_t pitch, int format)
        : bits_(bits), width_(width), height_(height), pitch_(pitch), format_(format) {}
    int getFormat() const override { return format_; }
    std::uint16_t getWidth() const override { return width_; }
    std::uint16_t getHeight() const override { return height_; }
    std::uint32_t getPitch() const override { return pitch_; }
    // The address is bits + y * pitch + x * 4; for example, x 3, y 2 and pitch 1024 give bits +
    // 2060. Nothing is checked, so callers keep x below width and y below height.
    std::uint8_t* pixelAt(std::uint32_t x, std::uint32_t y) override { return bits_ + y * pitch_ + x * 4; }
    std::uint8_t* rowAt(std::uint32_t y) override { return bits_ + y * pitch_; }
    std::uint8_t* getBits() override { return bits_; }

private:
    std::uint8_t* bits_;
    std::uint16_t width_;
    std::uint16_t height_;
    std::uint32_t pitch_;
    int format_;
};

} // namespace QvGraphics
