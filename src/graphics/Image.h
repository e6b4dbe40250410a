// An image backed by a whole texture (what loading an image file gives).
#pragma once

#include "graphics/IImage.h"

namespace QvGraphics {

class Image : public IImage {
public:
    explicit Image(std::shared_ptr<ITexture> texture) : texture_(std::move(texture)) {}

    std::uint16_t getWidth() const override { return texture_ ? texture_->getWidth() : 0; }
    std::uint16_t getHeight() const override { return texture_ ? texture_->getHeight() : 0; }
    std::shared_ptr<ITexture> getTexture() const override { return texture_; }
    bool getRegion(ImageRegion& out) const override {
        out = ImageRegion{texture_, 0, 0, getWidth(), getHeight()};
        return texture_ != nullptr;
    }

private:
    std::shared_ptr<ITexture> texture_;
};

} // namespace QvGraphics
