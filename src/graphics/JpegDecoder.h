// JPEG decoding through libjpeg, which (unlike the decoders above it) tells us when the
// entropy-coded data ends before the image does: such a file is refused, as a short PNG is,
// instead of being filled out with grey.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "graphics/ImageData.h"

namespace QvGraphics {

// A 24-bit image of the file's grey or colour picture, which must be width × height; empty for
// a file libjpeg refuses, whose data ends early, or of another size.
std::shared_ptr<ImageData> decodeJpeg(const std::uint8_t* bytes, std::size_t size, std::uint32_t width,
                                      std::uint32_t height);

} // namespace QvGraphics
