// Reads the whole file data into memory and hands it to the codec.
#include "graphics/ImageLoader.h"

#include <memory>
#include <new>

#include "graphics/ImageCodec.h"

namespace QvGraphics {

std::shared_ptr<IImageData> ImageLoader::load(const std::shared_ptr<IFileData>& data) {
    if (!data) return {};
    const std::uint32_t size = data->getSize();
    if (size == 0 || size > MAX_IMAGE_FILE_SIZE) return {};
    std::unique_ptr<std::uint8_t[]> bytes(new (std::nothrow) std::uint8_t[size]);
    if (!bytes || data->read(bytes.get(), 0, size) != size) return {};
    return decodeImage(bytes.get(), size, maxSide_);
}

} // namespace QvGraphics
