// Our own GIF reader: the layout of the first frame, and its decoding onto the logical screen.
// (The system's GIF libraries either write out of bounds on hostile data or reject valid files
// whose code table stays full without a clear code.)
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "graphics/ImageData.h"

namespace QvGraphics {

struct GifLayout {
    std::uint32_t screenWidth = 0;
    std::uint32_t screenHeight = 0;
    std::uint32_t left = 0;
    std::uint32_t top = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool interlaced = false;
    std::size_t paletteOffset = 0; // RGB triples of the frame's colour table
    std::uint32_t paletteEntries = 0; // 0 when there is none
    int transparent = -1; // the transparent colour index, -1 for none
    std::uint32_t minCodeSize = 0;
    std::size_t dataOffset = 0; // the first data sub-block of the frame
};

// The logical screen and the first frame. Empty for another format, a broken block structure,
// a file without a frame, or a frame whose data runs past the end of the file.
std::optional<GifLayout> readGifLayout(const std::uint8_t* bytes, std::size_t size);

// The first frame on a transparent screen of the layout's size. Empty for undecodable data
// (a bad code, a colour index past the table, fewer pixels than the frame holds).
std::shared_ptr<ImageData> decodeGif(const std::uint8_t* bytes, std::size_t size, const GifLayout& layout);

} // namespace QvGraphics
