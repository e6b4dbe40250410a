// Decodes image files into bitmaps.
#pragma once

#include <memory>

#include "graphics/IFileData.h"
#include "graphics/IImageData.h"

namespace QvGraphics {

class IImageLoader {
public:
    virtual ~IImageLoader() = default;
    // Empty for an unknown, corrupt or oversized image.
    virtual std::shared_ptr<IImageData> load(const std::shared_ptr<IFileData>& data) = 0;
};

} // namespace QvGraphics
