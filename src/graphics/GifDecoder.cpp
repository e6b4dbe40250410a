// GIF: the block structure up to the first frame, and variable-width LZW decoding.
#include "graphics/GifDecoder.h"

#include <algorithm>
#include <array>
#include <vector>

#include "graphics/ImageBytes.h"

namespace QvGraphics {
namespace {

// Skips a chain of data sub-blocks; false when it runs past the end of the file.
bool skipSubBlocks(const ImageBytes& b, std::size_t& pos) {
    for (;;) {
        if (!b.has(pos, 1)) return false;
        const std::uint8_t length = b.u8(pos++);
        if (length == 0) return true;
        if (!b.has(pos, length)) return false;
        pos += length;
    }
}

std::uint32_t tableEntries(std::uint8_t flags) {
    return (flags & 0x80) ? 2u << (flags & 7) : 0;
}

// Reads codes of a growing width, least significant bit first, across the sub-blocks.
class CodeReader {
public:
    CodeReader(const ImageBytes& b, std::size_t pos) : b_(b), pos_(pos) {}

    // -1 when the data ends.
    int read(std::uint32_t width) {
        while (count_ < width) {
            if (blockLeft_ == 0) {
                if (!b_.has(pos_, 1) || b_.u8(pos_) == 0) return -1;
                blockLeft_ = b_.u8(pos_++);
            }
            if (!b_.has(pos_, 1)) return -1;
            bits_ |= std::uint32_t(b_.u8(pos_++)) << count_;
            count_ += 8;
            --blockLeft_;
        }
        const int code = int(bits_ & ((1u << width) - 1));
        bits_ >>= width;
        count_ -= width;
        return code;
    }

private:
    const ImageBytes& b_;
    std::size_t pos_;
    std::uint32_t blockLeft_ = 0;
    std::uint32_t bits_ = 0;
    std::uint32_t count_ = 0;
};

// The frame's colour indices in stored order. False for a bad code, a colour index past the
// table or too few pixels; pixels beyond the frame are ignored, and a code table that stays
// full without a clear code is kept in use.
bool decompress(const ImageBytes& b, const GifLayout& layout, std::vector<std::uint8_t>& out) {
    constexpr int maxCodes = 4096;
    std::array<std::uint16_t, maxCodes> prefix{};
    std::array<std::uint8_t, maxCodes> suffix{};
    std::array<std::uint8_t, maxCodes> first{};
    std::array<std::uint8_t, maxCodes> stack{};
    const int clear = 1 << layout.minCodeSize;
    const int end = clear + 1;
    for (int i = 0; i < clear; ++i) suffix[std::size_t(i)] = first[std::size_t(i)] = std::uint8_t(i);

    CodeReader reader(b, layout.dataOffset);
    std::uint32_t width = layout.minCodeSize + 1;
    int next = clear + 2;
    int previous = -1;
    std::size_t written = 0;
    while (written < out.size()) {
        const int code = reader.read(width);
        if (code < 0 || code == end) break;
        if (code == clear) {
            width = layout.minCodeSize + 1;
            next = clear + 2;
            previous = -1;
            continue;
        }
        if (previous < 0) {
            // The first code after a clear must be a pixel.
            if (code > clear || std::uint32_t(code) >= layout.paletteEntries) return false;
            out[written++] = std::uint8_t(code);
            previous = code;
            continue;
        }
        if (code > next || (code == next && next >= maxCodes)) return false;
        // The string of `code`; for the one code not yet in the table, the previous string
        // followed by its own first pixel.
        std::size_t depth = 0;
        int walk = code;
        if (code == next) {
            stack[depth++] = first[std::size_t(previous)];
            walk = previous;
        }
        while (walk > clear) {
            stack[depth++] = suffix[std::size_t(walk)];
            walk = prefix[std::size_t(walk)];
        }
        if (std::uint32_t(walk) >= layout.paletteEntries) return false;
        stack[depth++] = std::uint8_t(walk);
        while (depth > 0 && written < out.size()) out[written++] = stack[--depth];
        if (next < maxCodes) {
            prefix[std::size_t(next)] = std::uint16_t(previous);
            suffix[std::size_t(next)] = code == next ? first[std::size_t(previous)] : first[std::size_t(code)];
            first[std::size_t(next)] = first[std::size_t(previous)];
            ++next;
            if (next == (1 << width) && width < 12) ++width;
        }
        previous = code;
    }
    return written == out.size();
}

} // namespace

std::optional<GifLayout> readGifLayout(const std::uint8_t* bytes, std::size_t size) {
    const ImageBytes b(bytes, size);
    if (!b.has(0, 13) || !(b.startsWith("GIF87a") || b.startsWith("GIF89a"))) return {};
    GifLayout layout;
    layout.screenWidth = b.le16(6);
    layout.screenHeight = b.le16(8);
    layout.paletteEntries = tableEntries(b.u8(10));
    layout.paletteOffset = 13;
    std::size_t pos = 13 + std::size_t(layout.paletteEntries) * 3;
    for (;;) {
        if (!b.has(pos, 1)) return {};
        const std::uint8_t introducer = b.u8(pos++);
        if (introducer == 0x21) {
            if (!b.has(pos, 1)) return {};
            const std::uint8_t label = b.u8(pos++);
            // Graphic control: flags, delay (2), transparent index. The last one before the
            // frame counts.
            if (label == 0xF9 && b.has(pos, 5) && b.u8(pos) >= 4) {
                layout.transparent = (b.u8(pos + 1) & 1) ? b.u8(pos + 4) : -1;
            }
            if (!skipSubBlocks(b, pos)) return {};
        } else if (introducer == 0x2C) {
            if (!b.has(pos, 9)) return {};
            layout.left = b.le16(pos);
            layout.top = b.le16(pos + 2);
            layout.width = b.le16(pos + 4);
            layout.height = b.le16(pos + 6);
            const std::uint8_t flags = b.u8(pos + 8);
            layout.interlaced = (flags & 0x40) != 0;
            pos += 9;
            if (flags & 0x80) {
                layout.paletteEntries = tableEntries(flags);
                layout.paletteOffset = pos;
                pos += std::size_t(layout.paletteEntries) * 3;
            }
            if (!b.has(pos, 1)) return {};
            layout.minCodeSize = b.u8(pos++);
            layout.dataOffset = pos;
            if (!skipSubBlocks(b, pos)) return {};
            return layout;
        } else {
            return {}; // the trailer before any frame, or not a block at all
        }
    }
}

std::shared_ptr<ImageData> decodeGif(const std::uint8_t* bytes, std::size_t size, const GifLayout& layout) {
    const ImageBytes b(bytes, size);
    const std::uint32_t screenWidth = layout.screenWidth, screenHeight = layout.screenHeight;
    if (layout.width == 0 || layout.height == 0) {
        return ImageData::create(std::uint16_t(screenWidth), std::uint16_t(screenHeight), 32, true);
    }
    // Code sizes past 8 are legal up to 11, though only the first 256 codes can be pixels.
    if (layout.paletteEntries == 0 || layout.minCodeSize < 1 || layout.minCodeSize > 11) return {};

    std::vector<std::uint8_t> indices(std::size_t(layout.width) * layout.height);
    if (!decompress(b, layout, indices)) return {};
    const bool usesTransparent =
        std::find(indices.begin(), indices.end(), layout.transparent) != indices.end();
    const bool covers = layout.left == 0 && layout.top == 0 && layout.width >= screenWidth && layout.height >= screenHeight;
    const bool alpha = usesTransparent || !covers;
    auto image = ImageData::create(std::uint16_t(screenWidth), std::uint16_t(screenHeight), alpha ? 32 : 24, alpha);
    if (!image) return {};

    // Interlaced rows are stored as every 8th from row 0, every 8th from 4, every 4th from 2,
    // then every 2nd from 1.
    std::vector<std::uint32_t> rowOrder;
    rowOrder.reserve(layout.height);
    static const std::uint32_t firstRow[] = {0, 4, 2, 1}, rowStep[] = {8, 8, 4, 2};
    for (int pass = 0; pass < (layout.interlaced ? 4 : 1); ++pass) {
        const std::uint32_t start = layout.interlaced ? firstRow[pass] : 0, step = layout.interlaced ? rowStep[pass] : 1;
        for (std::uint32_t y = start; y < layout.height; y += step) rowOrder.push_back(y);
    }
    const std::uint32_t bytesPerPixel = alpha ? 4 : 3;
    const std::uint8_t* palette = bytes + layout.paletteOffset;
    for (std::uint32_t stored = 0; stored < layout.height; ++stored) {
        const std::uint32_t y = layout.top + rowOrder[stored];
        if (y >= screenHeight) continue;
        std::uint8_t* row = image->bits() + std::size_t(y) * image->getPitch();
        const std::uint8_t* source = indices.data() + std::size_t(stored) * layout.width;
        for (std::uint32_t x = 0; x < layout.width && layout.left + x < screenWidth; ++x) {
            if (source[x] == layout.transparent) continue;
            const std::uint8_t* rgb = palette + std::size_t(source[x]) * 3;
            std::uint8_t* p = row + std::size_t(layout.left + x) * bytesPerPixel;
            p[0] = rgb[2], p[1] = rgb[1], p[2] = rgb[0];
            if (alpha) p[3] = 255;
        }
    }
    return image;
}

} // namespace QvGraphics
