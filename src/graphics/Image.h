// An image backed by a whole texture (what loading an image file gives).
#pragma once

#include "graphics/IImage.h"

namespace QvGraphics {

class Image : public IImage {
public:
    explicit Image(std::shared_ptr<ITexture> texture) {
        const std::uint16_t w = texture ? texture->getWidth() : 0, h = texture ? texture->getHeight() : 0;
        region_ = ImageRegion{std::move(texture), 0, 0, w, h};
    }

    std::uint16_t getWidth() const override { return region_.width; }
    std::uint16_t getHeight() const override { return region_.height; }
    std::shared_ptr<ITexture> getTexture() const override { return region_.texture; }
    bool getRegion(ImageRegion& out) const override {
        out = region_;
        return region_.texture != nullptr;
    }
    const ImageRegion* getFixedRegion() const override { return region_.texture ? &region_ : nullptr; }

private:
    ImageRegion region_; // the whole texture; a texture's size never changes
};

} // namespace QvGraphics
