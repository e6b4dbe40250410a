// Reads what an image file's header declares (format, size, the part the decoder will
// produce) without decoding it, so that oversized images are refused before any decoder
// allocates their pixels, and files that stop short are refused rather than half decoded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace QvGraphics {

enum class ImageFormat { PNG, JPEG, GIF, BMP, TGA };

struct ImageHeader {
    ImageFormat format;
    // Size of the decoded image.
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    // What the decoder allocates besides: the whole image, except for a GIF, whose first frame
    // may be smaller or larger than its logical screen.
    std::uint32_t frameWidth = 0;
    std::uint32_t frameHeight = 0;
};

// Empty when no supported format is recognised, or when the header is broken or shows that the
// file ends before its image data does. Formats with a signature are tried first; a file
// without one is taken as TGA when its header is consistent.
std::optional<ImageHeader> readImageHeader(const std::uint8_t* bytes, std::size_t size);

} // namespace QvGraphics
