// An OpenGL render target: a framebuffer with a colour texture and a 16-bit depth buffer,
// plus an optional CPU backup of the colour contents that survives a device reset.
#pragma once

#include <vector>

#include "graphics/ITarget.h"
#include "graphics/gl/GlTargetBuffer.h"
#include "graphics/gl/GlTexture.h"
#include "graphics/gl/IGlCallback.h"

namespace QvGraphics::Gl {

// Makes a target's two framebuffers over the texture `color`: the colour alone and the colour
// with the renderbuffer `depth`. False, with neither left, when one is incomplete. Leaves the
// device's current target bound.
bool buildTargetFramebuffers(GlDevice& device, GLuint color, GLuint depth, GLuint& colorOnly, GLuint& withDepth);

class GlTarget : public ITarget, public IGlCallback {
public:
    static std::shared_ptr<GlTarget> create(std::shared_ptr<GlDevice> device, std::shared_ptr<GlTexture> texture);
    ~GlTarget() override;

    std::uint16_t getWidth() const override { return texture_->getWidth(); }
    std::uint16_t getHeight() const override { return texture_->getHeight(); }
    std::shared_ptr<ITexture> getTexture() const override { return texture_; }
    GlTexture& getGlTexture() const { return *texture_; }
    std::shared_ptr<ITargetBuffer> getColorBuffer() const override { return color_; }
    std::shared_ptr<ITargetBuffer> getDepthBuffer() const override { return depth_; }
    bool backup() override;
    bool clearBackup() override;
    void onLostDevice() override;
    void onResetDevice() override;

    // 0 after a device loss until the reset: the framebuffer of the colour alone, and the one
    // with the depth buffer too.
    GLuint getFramebuffer() const { return framebuffer_; }
    GLuint getDepthFramebuffer() const { return depthFramebuffer_; }

private:
    GlTarget(std::shared_ptr<GlDevice> device, std::shared_ptr<GlTexture> texture);
    bool build();
    void releaseDeviceObjects();

    std::shared_ptr<GlDevice> device_;
    std::shared_ptr<GlTexture> texture_;
    std::shared_ptr<GlTargetBuffer> color_;
    std::shared_ptr<GlTargetBuffer> depth_;
    GLuint framebuffer_ = 0;
    GLuint depthFramebuffer_ = 0;
    std::vector<std::uint8_t> backup_;
};

} // namespace QvGraphics::Gl
