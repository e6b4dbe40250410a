// OpenGL render targets: framebuffer set-up, backup and restoring after a reset.
#include "graphics/gl/GlTarget.h"

#include <SDL2/SDL_log.h>

namespace QvGraphics::Gl {

// Both framebuffers share the colour texture; only the second one also gets the depth
// renderbuffer.
bool buildTargetFramebuffers(GlDevice& device, GLuint color, GLuint depth, GLuint& colorOnly, GLuint& withDepth) {
    GLuint names[2] = {};
    glGenFramebuffers(2, names);
    bool complete = true;
    for (GLuint name : names) {
        glBindFramebuffer(GL_FRAMEBUFFER, name);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
        if (name == names[1]) glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
        // Each framebuffer's status is checked while it is bound, so one incomplete framebuffer
        // makes the whole result false even when the other is complete.
        complete = complete && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    device.bindTarget();
    if (!complete) {
        glDeleteFramebuffers(2, names);
        // Zeroed so the outputs never hold names that have just been deleted.
        names[0] = names[1] = 0;
    }
    colorOnly = names[0];
    withDepth = names[1];
    return complete;
}

std::shared_ptr<GlTarget> GlTarget::create(std::shared_ptr<GlDevice> device, std::shared_ptr<GlTexture> texture) {
    // A failed build also gives an empty result, and the destructor's second release then finds
    // only zero names.
    if (!device || !texture) return nullptr;
    std::shared_ptr<GlTarget> target(new GlTarget(std::move(device), std::move(texture)));
    if (!target->build()) return nullptr;
    return target;
}

GlTarget::GlTarget(std::shared_ptr<GlDevice> device, std::shared_ptr<GlTexture> texture)
    : device_(std::move(device)), texture_(std::move(texture)),
      color_(std::make_shared<GlTargetBuffer>(texture_->getWidth(), texture_->getHeight())),
      depth_(std::make_shared<GlTargetBuffer>(texture_->getWidth(), texture_->getHeight())) {}

GlTarget::~GlTarget() { releaseDeviceObjects(); }

bool GlTarget::build() {
    if (!device_->usable()) return false;
    // A texture released by a device loss has name 0 and is remade here before anything is
    // attached to it.
    if (texture_->getName() == 0 && !texture_->recreate()) return false;
    GLuint depth = 0;
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    // Depth storage takes the texture's allocated size, not the requested width and height the
    // buffers report.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, GLsizei(texture_->getAllocWidth()),
                          GLsizei(texture_->getAllocHeight()));
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    const bool complete = buildTargetFramebuffers(*device_, texture_->getName(), depth, framebuffer_, depthFramebuffer_);
    // The names are stored before the completeness check, so releaseDeviceObjects can find and
    // delete the depth renderbuffer when the build fails.
    color_->replace(texture_->getName());
    depth_->replace(depth);
    if (!complete) {
        releaseDeviceObjects();
        return false;
    }
    return true;
}

void GlTarget::releaseDeviceObjects() {
    // Without a usable device, names are only forgotten, not deleted.
    if (device_->usable()) {
        if (framebuffer_ != 0) glDeleteFramebuffers(1, &framebuffer_);
        if (depthFramebuffer_ != 0) glDeleteFramebuffers(1, &depthFramebuffer_);
        GLuint depth = depth_->getName();
        if (depth != 0) glDeleteRenderbuffers(1, &depth);
    }
    framebuffer_ = 0;
    depthFramebuffer_ = 0;
    color_->release();
    depth_->release();
}

bool GlTarget::backup() {
    backup_.clear();
    if (!texture_->read(backup_)) {
        SDL_LogDebug(SDL_LOG_CATEGORY_RENDER, "target backup failed");
        // Cleared again so a failed read leaves no partial data for onResetDevice to write back.
        backup_.clear();
        return false;
    }
    return true;
}

bool GlTarget::clearBackup() {
    backup_.clear();
    // shrink_to_fit frees the capacity that clear keeps.
    backup_.shrink_to_fit();
    return true;
}

void GlTarget::onLostDevice() {
    releaseDeviceObjects();
    texture_->release();
}

void GlTarget::onResetDevice() {
    // After recreate the name is nonzero, so build does not recreate the texture a second time; on
    // either failure the framebuffers stay 0 and the backup is kept.
    if (!texture_->recreate() || !build()) return;
    // The backup is not cleared after a restore, so a later reset can restore it again.
    if (!backup_.empty() && !texture_->write(backup_)) {
        SDL_LogDebug(SDL_LOG_CATEGORY_RENDER, "restoring a target from its backup failed");
    }
}

} // namespace QvGraphics::Gl
