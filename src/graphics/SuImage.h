// The common base of the script wrappers of Canvas, Image and Video: one handle to the image,
// so that any of them is accepted where a script passes an image, and the methods they share
// (size and pixel access through script tables of width, height, length and data).
#pragma once

#include <squirrel.h>

#include <memory>

#include "graphics/IImage.h"

namespace Quorvantis {

class SuImage {
public:
    explicit SuImage(std::shared_ptr<QvGraphics::IImage> image) : image_(std::move(image)) {}
    virtual ~SuImage() = default;

    int getWidth() const { return image_->getWidth(); }
    int getHeight() const { return image_->getHeight(); }
    // () or (x, y, width, height): the table of the region's pixels, or null when the region
    // lies outside the image or the image has no texture.
    SQInteger getImageData(HSQUIRRELVM v);
    // (table) or (table, x, y): writes the table's pixels; false when nothing was written.
    SQInteger setImageData(HSQUIRRELVM v);
    // The wrapped image; never empty for instances made by the constructors.
    virtual const std::shared_ptr<QvGraphics::IImage>& getImage() const { return image_; }

private:
    std::shared_ptr<QvGraphics::IImage> image_;
};

} // namespace Quorvantis
