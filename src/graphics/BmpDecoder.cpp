// BMP: the file and info headers (OS/2 and Windows versions 3 to 5), and direct-colour pixels.
#include "graphics/BmpDecoder.h"

#include <bit>
#include <vector>

#include "graphics/ImageBytes.h"

namespace QvGraphics {
namespace {

// Compression codes read from the info header at byte 30.
constexpr std::uint32_t RGB = 0;
constexpr std::uint32_t BITFIELDS = 3;
constexpr std::uint32_t ALPHABITFIELDS = 6;

// Where a mask's bits sit and how to scale them to 8 bits (rounded, so that a full channel of
// any width is 255). Channels of up to 10 bits scale through a table.
struct Channel {
    std::uint32_t mask = 0;
    std::uint32_t shift = 0;
    // max is the mask shifted down, which is the largest raw value.
    std::uint32_t max = 0; // 0 for an absent channel
    std::vector<std::uint8_t> table;

    // Rounded scaling to 0..255. With 5 bits (max 31), 16 gives (4080 + 15) / 31 = 132 and 31
    // gives 255.
    std::uint8_t scaled(std::uint32_t value) const {
        return max == 0 ? 0 : std::uint8_t((std::uint64_t(value) * 255 + max / 2) / max);
    }
    // Uses the table when one was built. The table has max + 1 entries, so every masked value
    // indexes inside it.
    std::uint8_t scale(std::uint32_t pixel) const {
        const std::uint32_t value = (pixel & mask) >> shift;
        return table.empty() ? scaled(value) : table[value];
    }
};

// A zero mask gives an absent channel, which always scales to 0. A mask whose bits are not one
// unbroken run is refused. 0x03E0 shifts to 0x1F, and 0x1F & 0x20 is 0, so it is kept. 0x0500
// shifts to 5, and 5 & 6 is 4, so it is refused.
std::optional<Channel> channelOf(std::uint32_t mask) {
    if (mask == 0) return Channel{};
    const std::uint32_t shift = std::uint32_t(std::countr_zero(mask));
    const std::uint32_t bits = mask >> shift;
    if ((bits & (bits + 1)) != 0) return {}; // not one run of bits
    Channel channel{mask, shift, bits, {}};
    // Tables are built only for channels of 10 bits or fewer.
    if (bits < 1024) {
        channel.table.resize(bits + 1);
        for (std::uint32_t v = 0; v <= bits; ++v) channel.table[v] = channel.scaled(v);
    }
    return channel;
}

} // namespace

// Returns nothing for data without "BM", for a header that is too short or unknown, or for sides
// that are not positive. Other pixel formats still get a layout, with directColour left unset.
std::optional<BmpLayout> readBmpLayout(const std::uint8_t* bytes, std::size_t size) {
    const ImageBytes b(bytes, size);
    if (!b.has(0, 26) || !b.startsWith("BM")) return {};
    BmpLayout layout;
    layout.headerSize = b.le32(14);
    layout.dataOffset = b.le32(10);
    std::int64_t width = 0, height = 0;
    if (layout.headerSize == 12) {
        // OS/2 version 1: 16-bit sides.
        width = b.le16(18);
        height = b.le16(20);
        layout.bitsPerPixel = b.le16(24);
    } else if (layout.headerSize >= 16 && b.has(0, 30)) {
        width = std::int32_t(b.le32(18));
        height = std::int32_t(b.le32(22)); // negative for rows stored top first
        layout.bitsPerPixel = b.le16(28);
        // Compression is read only when the header reaches byte 34.
        if (layout.headerSize >= 20 && b.has(30, 4)) layout.compression = b.le32(30);
    } else {
        return {};
    }
    layout.topDown = height < 0;
    // height is 64-bit, so negating the smallest 32-bit value cannot overflow.
    if (height < 0) height = -height;
    if (width <= 0 || height <= 0) return {};
    layout.width = std::uint32_t(width);
    layout.height = std::uint32_t(height);

    // OS/2 version 2 headers (64 bytes) use compression 3 for Huffman coding, not bit fields.
    const bool windows = layout.headerSize == 40 || layout.headerSize == 52 || layout.headerSize == 56 ||
                         layout.headerSize == 108 || layout.headerSize == 124;
    const bool direct = layout.bitsPerPixel == 16 || layout.bitsPerPixel == 32;
    // Masks are filled in only for Windows headers at 16 or 32 bits per pixel.
    if (!windows || !direct) return layout;
    // Uncompressed defaults: 5-5-5 at 16 bits and 8-8-8 at 32 bits, with masks[3] left untouched.
    if (layout.compression == RGB) {
        if (layout.bitsPerPixel == 16) {
            layout.masks[0] = 0x7C00, layout.masks[1] = 0x03E0, layout.masks[2] = 0x001F;
        } else {
            layout.masks[0] = 0xFF0000, layout.masks[1] = 0x00FF00, layout.masks[2] = 0x0000FF;
        }
        layout.directColour = true;
    } else if (layout.compression == BITFIELDS || layout.compression == ALPHABITFIELDS) {
        // The masks follow a 40-byte header, or sit inside a longer one: either way from byte 54.
        const bool alpha = layout.compression == ALPHABITFIELDS || layout.headerSize >= 56;
        // All masks must lie inside the data before any is read.
        if (!b.has(54, alpha ? 16 : 12)) return {};
        for (int i = 0; i < (alpha ? 4 : 3); ++i) layout.masks[i] = b.le32(54 + 4 * std::size_t(i));
        layout.directColour = true;
    }
    return layout;
}

// Every one of the four masks must be zero or one unbroken run of bits, otherwise nothing is
// decoded.
std::shared_ptr<ImageData> decodeBmpDirect(const std::uint8_t* bytes, std::size_t size, const BmpLayout& layout) {
    const ImageBytes b(bytes, size);
    Channel channels[4];
    for (int i = 0; i < 4; ++i) {
        const auto channel = channelOf(layout.masks[i]);
        if (!channel) return {};
        channels[i] = *channel;
    }
    // A 16-bit pixel cannot hold bits above 0xFFFF.
    if (layout.bitsPerPixel == 16 && (layout.masks[0] | layout.masks[1] | layout.masks[2] | layout.masks[3]) > 0xFFFF)
        return {};
    // Rows are padded to 4 bytes. A width of 3 at 16 bits is (48 + 31) / 32 * 4 = 8 bytes.
    const std::size_t stride = (std::size_t(layout.width) * layout.bitsPerPixel + 31) / 32 * 4;
    // The pixels must start after the 14-byte file header and the info header, and must cover
    // every row.
    if (layout.dataOffset < 14 + std::size_t(layout.headerSize) || !b.has(layout.dataOffset, stride * layout.height))
        return {};

    // Alpha output, and 32 rather than 24 bits, only when the alpha mask is nonzero.
    const bool alpha = channels[3].max != 0;
    auto image = ImageData::create(std::uint16_t(layout.width), std::uint16_t(layout.height), alpha ? 32 : 24, alpha);
    if (!image) return {};
    const std::uint32_t outBytes = alpha ? 4 : 3;
    for (std::uint32_t row = 0; row < layout.height; ++row) {
        // Bottom-up files store the lowest row first. With a height of 4, file row 0 goes to y 3.
        const std::uint32_t y = layout.topDown ? row : layout.height - 1 - row;
        const std::size_t start = layout.dataOffset + std::size_t(row) * stride;
        std::uint8_t* out = image->bits() + std::size_t(y) * image->getPitch();
        for (std::uint32_t x = 0; x < layout.width; ++x, out += outBytes) {
            const std::uint32_t pixel = layout.bitsPerPixel == 16 ? b.le16(start + std::size_t(x) * 2)
                                                                  : b.le32(start + std::size_t(x) * 4);
            // Output bytes are blue, green, red, then alpha; masks[0] holds red.
            out[0] = channels[2].scale(pixel);
            out[1] = channels[1].scale(pixel);
            out[2] = channels[0].scale(pixel);
            if (alpha) out[3] = channels[3].scale(pixel);
        }
    }
    return image;
}

} // namespace QvGraphics
