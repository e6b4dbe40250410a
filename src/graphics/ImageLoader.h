// Decodes image files handed over as file data into bitmaps (see ImageCodec.h for the formats
// and layouts). Images wider or taller than the loader's maximum side are refused.
#pragma once

#include <cstdint>

#include "graphics/IImageLoader.h"

namespace QvGraphics {

// Larger files are refused without being read: no image the codec accepts needs more.
inline constexpr std::uint32_t MAX_IMAGE_FILE_SIZE = 512u << 20;

class ImageLoader : public IImageLoader {
public:
    // maxSide is usually the engine's largest texture side.
    explicit ImageLoader(std::uint32_t maxSide) : maxSide_(maxSide) {}

    std::shared_ptr<IImageData> load(const std::shared_ptr<IFileData>& data) override;

private:
    std::uint32_t maxSide_;
};

} // namespace QvGraphics
