// OpenGL textures. Every target stores its top row first, so CPU rows, texture rows and
// v = 0 all mean the top of the image; lock reads level 0 back, unlock uploads it again.
#include "graphics/gl/GlTexture.h"

#include <cstdlib>
#include <cstring>
#include <memory>

#include "graphics/TextureBuffer.h"

namespace QvGraphics::Gl {

std::shared_ptr<GlTexture> GlTexture::create(std::shared_ptr<GlDevice> device, std::uint16_t width, std::uint16_t height,
                                             int format, std::uint32_t allocWidth, std::uint32_t allocHeight) {
    if (!device || width == 0 || height == 0 || (format != FORMAT_ARGB && format != FORMAT_XRGB)) return nullptr;
    std::shared_ptr<GlTexture> texture(new GlTexture(std::move(device), width, height, format, allocWidth, allocHeight));
    if (!texture->recreate()) return nullptr;
    return texture;
}

GlTexture::~GlTexture() { release(); }

bool GlTexture::recreate() {
    release();
    noteDraw(false);
    if (!device_->usable()) return false;
    glActiveTexture(kScratchUnit);
    glGenTextures(1, &name_);
    glBindTexture(GL_TEXTURE_2D, name_);
    // New textures start transparent black rather than with whatever the driver left there.
    // calloc's fresh pages need no clearing. With an unsized format and the zeros given in BGRA
    // order, the driver keeps the storage in that order, which every later upload and read-back
    // uses: none of them is swizzled, and a software rasteriser's fast paths, which read and
    // write BGRA only, take the texture (a sized GL_RGBA8 would be stored RGBA).
    std::unique_ptr<void, decltype(&std::free)> zeros(std::calloc(std::size_t(allocWidth_) * allocHeight_, 4), &std::free);
    if (!zeros) {
        release();
        return false;
    }
    while (glGetError() != GL_NO_ERROR) {}
    glTexImage2D(GL_TEXTURE_2D, 0, format_ == FORMAT_XRGB ? GL_RGB8 : GL_RGBA, GLsizei(allocWidth_),
                 GLsizei(allocHeight_), 0, GL_BGRA, GL_UNSIGNED_BYTE, zeros.get());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Clamped, so a stretched image's edge texels are never blended with the opposite edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    if (glGetError() != GL_NO_ERROR) {
        release();
        return false;
    }
    return true;
}

void GlTexture::release() {
    if (name_ != 0 && device_->usable()) glDeleteTextures(1, &name_);
    name_ = 0;
}

bool GlTexture::read(std::vector<std::uint8_t>& out) const {
    if (name_ == 0 || !device_->usable()) return false;
    out.resize(std::size_t(allocWidth_) * allocHeight_ * 4);
    glActiveTexture(kScratchUnit);
    glBindTexture(GL_TEXTURE_2D, name_);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_BYTE, out.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    return true;
}

bool GlTexture::write(const std::vector<std::uint8_t>& pixels) {
    if (name_ == 0 || !device_->usable() || pixels.size() < std::size_t(allocWidth_) * allocHeight_ * 4) return false;
    noteDraw(false);
    glActiveTexture(kScratchUnit);
    glBindTexture(GL_TEXTURE_2D, name_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, GLsizei(allocWidth_), GLsizei(allocHeight_), GL_BGRA, GL_UNSIGNED_BYTE,
                    pixels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    return true;
}

std::shared_ptr<ITextureBuffer> GlTexture::lock() {
    if (!isLocked_) {
        if (!read(locked_)) return nullptr;
        isLocked_ = true;
    }
    return std::make_shared<TextureBuffer>(locked_.data(), std::uint16_t(allocWidth_), std::uint16_t(allocHeight_),
                                           allocWidth_ * 4, format_);
}

void GlTexture::unlock() {
    if (!isLocked_) return;
    write(locked_);
    isLocked_ = false;
    locked_.clear();
    locked_.shrink_to_fit();
}

bool GlTexture::update(std::uint16_t x, std::uint16_t y, std::uint16_t width, std::uint16_t height,
                       const std::uint8_t* pixels, std::uint32_t pitch) {
    if (!pixels || name_ == 0 || pitch % 4 != 0 || std::uint32_t(x) + width > width_ ||
        std::uint32_t(y) + height > height_)
        return false;
    if (width == 0 || height == 0) return true;
    noteDraw(false);
    if (isLocked_) {
        for (std::uint32_t row = 0; row < height; ++row)
            std::memcpy(&locked_[(std::size_t(y) + row) * allocWidth_ * 4 + std::size_t(x) * 4],
                        pixels + std::size_t(row) * pitch, std::size_t(width) * 4);
        return true;
    }
    glActiveTexture(kScratchUnit);
    glBindTexture(GL_TEXTURE_2D, name_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, GLint(pitch / 4));
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_BGRA, GL_UNSIGNED_BYTE, pixels);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    return true;
}

} // namespace QvGraphics::Gl
