// Vertex and index buffers of the OpenGL engine: the shared byte storage plus, for device
// storage, a buffer object refreshed whenever the bytes changed since the last upload.
#pragma once

#include <memory>

#include "graphics/IndexBuffer.h"
#include "graphics/VertexBuffer.h"
#include "graphics/gl/GlDevice.h"

namespace QvGraphics::Gl {

class GlVertexBuffer : public VertexBuffer {
public:
    GlVertexBuffer(std::shared_ptr<GlDevice> device, int format, int storage)
        : VertexBuffer(format, storage), device_(std::move(device)) {}
    ~GlVertexBuffer() override {
        if (name_ != 0 && device_->usable()) glDeleteBuffers(1, &name_);
    }
    // The buffer object holding the current bytes, uploaded if they changed.
    GLuint deviceBuffer() {
        if (name_ == 0) glGenBuffers(1, &name_);
        if (uploaded_ != revision() || !hasUpload_) {
            glBindBuffer(GL_ARRAY_BUFFER, name_);
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(getSize()), bytes(), GL_STATIC_DRAW);
            uploaded_ = revision();
            hasUpload_ = true;
        }
        return name_;
    }

private:
    std::shared_ptr<GlDevice> device_;
    GLuint name_ = 0;
    std::uint64_t uploaded_ = 0;
    bool hasUpload_ = false;
};

class GlIndexBuffer : public IndexBuffer {
public:
    GlIndexBuffer(std::shared_ptr<GlDevice> device, int format, int storage)
        : IndexBuffer(format, storage), device_(std::move(device)) {}
    ~GlIndexBuffer() override {
        if (name_ != 0 && device_->usable()) glDeleteBuffers(1, &name_);
    }
    // Uploads through the element binding of the currently bound vertex array.
    GLuint deviceBuffer() {
        if (name_ == 0) glGenBuffers(1, &name_);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, name_);
        if (uploaded_ != revision() || !hasUpload_) {
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(getSize()), bytes(), GL_STATIC_DRAW);
            uploaded_ = revision();
            hasUpload_ = true;
        }
        return name_;
    }

private:
    std::shared_ptr<GlDevice> device_;
    GLuint name_ = 0;
    std::uint64_t uploaded_ = 0;
    bool hasUpload_ = false;
};

} // namespace QvGraphics::Gl
