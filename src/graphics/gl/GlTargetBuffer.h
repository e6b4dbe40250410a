// The colour or depth surface of an OpenGL target: the texture or renderbuffer name and size.
#pragma once

#include "graphics/ITargetBuffer.h"
#include "graphics/gl/GlDevice.h"

namespace QvGraphics::Gl {

class GlTargetBuffer : public ITargetBuffer {
public:
    GlTargetBuffer(std::uint16_t width, std::uint16_t height) : width_(width), height_(height) {}
    std::uint16_t getWidth() const override { return width_; }
    std::uint16_t getHeight() const override { return height_; }
    GLuint getName() const { return name_; }
    void replace(GLuint name) { name_ = name; }
    void release() { name_ = 0; }

private:
    std::uint16_t width_;
    std::uint16_t height_;
    GLuint name_ = 0;
};

} // namespace QvGraphics::Gl
