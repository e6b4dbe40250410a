// An OpenGL texture: one level, stored top row first, as BGRA bytes seen from the CPU.
#pragma once

#include <memory>
#include <vector>

#include "graphics/ITexture.h"
#include "graphics/gl/GlDevice.h"

namespace QvGraphics::Gl {

class GlTexture : public ITexture {
public:
    // `allocWidth`/`allocHeight` may exceed the requested size; empty on failure.
    static std::shared_ptr<GlTexture> create(std::shared_ptr<GlDevice> device, std::uint16_t width, std::uint16_t height,
                                             int format, std::uint32_t allocWidth, std::uint32_t allocHeight);
    ~GlTexture() override;

    int getFormat() const override { return format_; }
    std::uint16_t getWidth() const override { return width_; }
    std::uint16_t getHeight() const override { return height_; }
    float toU(std::uint16_t x) const override { return float(x) / float(allocWidth_); }
    float toV(std::uint16_t y) const override { return float(y) / float(allocHeight_); }
    std::shared_ptr<ITextureBuffer> lock() override;
    void unlock() override;
    // Moves only the block to the device (into the CPU copy while locked).
    bool update(std::uint16_t x, std::uint16_t y, std::uint16_t width, std::uint16_t height,
                const std::uint8_t* pixels, std::uint32_t pitch) override;

    GLuint getName() const { return name_; }
    std::uint32_t getAllocWidth() const override { return allocWidth_; }
    std::uint32_t getAllocHeight() const override { return allocHeight_; }
    // Level 0 as top-down BGRA rows of the allocated size.
    bool read(std::vector<std::uint8_t>& out) const;
    bool write(const std::vector<std::uint8_t>& pixels);
    // Device-loss handling: drop the device texture, or make a fresh one (contents undefined).
    void release();
    bool recreate();
    // What the engine knows of the contents of a target's texture. Opaque: an alpha of 1 in
    // every texel of its size, so it can be shown without anything beneath it (set by a clear
    // to an opaque colour, kept by draws whose blend leaves such an alpha alone). Solid: every
    // texel is the colour of the last clear, nothing drawn since.
    bool isOpaque() const { return opaque_; }
    bool isSolid() const { return solid_; }
    Color getSolidColor() const { return solidColor_; }
    void noteClear(Color color) {
        opaque_ = colorA(color) == 0xFF;
        solid_ = true;
        solidColor_ = color;
    }
    void noteDraw(bool keepsOpaque) {
        opaque_ = opaque_ && keepsOpaque;
        solid_ = false;
    }

private:
    GlTexture(std::shared_ptr<GlDevice> device, std::uint16_t width, std::uint16_t height, int format,
              std::uint32_t allocWidth, std::uint32_t allocHeight)
        : device_(std::move(device)), width_(width), height_(height), format_(format),
          allocWidth_(allocWidth), allocHeight_(allocHeight) {}

    std::shared_ptr<GlDevice> device_;
    std::uint16_t width_;
    std::uint16_t height_;
    int format_;
    std::uint32_t allocWidth_;
    std::uint32_t allocHeight_;
    GLuint name_ = 0;
    std::vector<std::uint8_t> locked_; // the CPU copy between lock and unlock
    bool isLocked_ = false;
    bool opaque_ = false;
    bool solid_ = false;
    Color solidColor_ = 0;
};

} // namespace QvGraphics::Gl
