// TGA: the 18-byte header, the optional colour map, and plain or run-length pixel data.
#include "graphics/TgaDecoder.h"

#include "graphics/ImageBytes.h"

namespace QvGraphics {
namespace {

// These are the depths allowed both for true-colour pixels and for colour-map entries.
bool isColourDepth(std::uint32_t bits) {
    return bits == 15 || bits == 16 || bits == 24 || bits == 32;
}

struct Rgba {
    std::uint8_t r, g, b, a;
};

// A stored colour of 15, 16, 24 or 32 bits, blue first; `alpha` says whether its alpha is
// meaningful (16-bit colours carry one attribute bit).
Rgba colourAt(const std::uint8_t* p, std::uint32_t bits, bool alpha) {
    // The 15- and 16-bit colours are one little-endian word holding three 5-bit fields (red,
    // green, blue) below an attribute bit.
    if (bits <= 16) {
        const std::uint32_t v = p[0] | std::uint32_t(p[1]) << 8;
        // This widens five bits to eight by copying the top three bits into the low bits: 31 gives
        // 248 | 7 = 255, and 16 gives 128 | 4 = 132.
        auto expand = [](std::uint32_t five) { return std::uint8_t(five << 3 | five >> 2); };
        // Only a 16-bit colour with alpha wanted turns transparent, and only when bit 15 is clear;
        // 15-bit colours stay opaque.
        return {expand(v >> 10 & 31), expand(v >> 5 & 31), expand(v & 31),
                std::uint8_t(alpha && bits == 16 && !(v & 0x8000) ? 0 : 255)};
    }
    return {p[2], p[1], p[0], std::uint8_t(alpha && bits == 32 ? p[3] : 255)};
}

} // namespace

std::optional<TgaLayout> readTgaLayout(const std::uint8_t* bytes, std::size_t size) {
    const ImageBytes b(bytes, size);
    if (!b.has(0, 18)) return {};
    TgaLayout layout;
    const std::uint32_t idLength = b.u8(0);
    const std::uint32_t mapType = b.u8(1);
    layout.type = b.u8(2);
    layout.mapFirst = b.le16(3);
    layout.mapLength = b.le16(5);
    layout.mapEntryBits = b.u8(7);
    layout.width = b.le16(12);
    layout.height = b.le16(14);
    layout.depth = b.u8(16);
    const std::uint8_t descriptor = b.u8(17);
    // The descriptor's low four bits count alpha bits, bit 4 mirrors the columns and bit 5 stores
    // the top row first.
    layout.alphaBits = descriptor & 0x0F;
    layout.rightToLeft = (descriptor & 0x10) != 0;
    layout.topToBottom = (descriptor & 0x20) != 0;

    const std::uint32_t kind = layout.type & 7;
    // Only the types 1 to 3 and 9 to 11 pass. For example, 10 gives kind 2 and equals kind + 8,
    // while 17 gives kind 1 but matches neither 1 nor 9.
    if (mapType > 1 || (layout.type != kind && layout.type != kind + 8) || kind < 1 || kind > 3) return {};
    if (mapType == 1 && !isColourDepth(layout.mapEntryBits)) return {};
    if (kind == 1 && (mapType != 1 || layout.depth != 8)) return {};
    if (kind == 2 && !isColourDepth(layout.depth)) return {};
    if (kind == 3 && layout.depth != 8 && layout.depth != 16) return {};

    layout.mapOffset = 18 + idLength;
    // Map entries take whole bytes, so a 15-bit entry takes two. A map of 256 entries of 24 bits
    // is 768 bytes, which puts the pixels at 18 + idLength + 768.
    layout.dataOffset = layout.mapOffset + (mapType ? std::size_t(layout.mapLength) * ((layout.mapEntryBits + 7) / 8) : 0);
    if (!b.has(0, layout.dataOffset)) return {};
    const std::size_t pixelBytes = (layout.depth + 7) / 8;
    const std::size_t pixels = std::size_t(layout.width) * layout.height;
    if (layout.type < 8) {
        if (!b.has(layout.dataOffset, pixels * pixelBytes)) return {};
        return layout;
    }
    // Run-length packets: a count byte, then one pixel repeated or `count` literal pixels.
    std::size_t pos = layout.dataOffset;
    for (std::size_t covered = 0; covered < pixels;) {
        if (!b.has(pos, 1)) return {};
        const std::uint8_t packet = b.u8(pos++);
        // A count is 1 to 128. The top bit chooses a repeat packet, which stores one pixel, or a
        // literal packet, which stores count pixels.
        const std::size_t count = (packet & 0x7F) + 1;
        const std::size_t bytes = (packet & 0x80) ? pixelBytes : count * pixelBytes;
        if (!b.has(pos, bytes)) return {};
        pos += bytes;
        // The last packet may cover more than the remaining pixels; only the presence of its bytes
        // matters.
        covered += count;
    }
    return layout;
}

std::shared_ptr<ImageData> decodeTga(const std::uint8_t* bytes, std::size_t size, const TgaLayout& layout) {
    const ImageBytes b(bytes, size);
    const std::uint32_t kind = layout.type & 7;
    const bool mapped = kind == 1, grey = kind == 3;
    const std::uint32_t colourBits = mapped ? layout.mapEntryBits : layout.depth;
    // Alpha is kept only when the descriptor claims alpha bits and the colour has room for them:
    // grey at 16 bits, or 16- or 32-bit colours (the map entries' size for mapped images).
    const bool alpha = layout.alphaBits > 0 && ((grey && layout.depth == 16) || (!grey && (colourBits == 16 || colourBits == 32)));
    auto image = ImageData::create(std::uint16_t(layout.width), std::uint16_t(layout.height), alpha ? 32 : 24, alpha);
    if (!image) return {};
    const std::uint32_t mapEntryBytes = (layout.mapEntryBits + 7) / 8;
    const std::size_t pixelBytes = (layout.depth + 7) / 8;
    const std::uint32_t outBytes = alpha ? 4 : 3;

    // Stored pixels one after another; packets may run across rows, and what lies beyond the
    // last pixel is ignored.
    std::size_t pos = layout.dataOffset;
    // These count the pixels still owed by the current packet after the first one, which is read
    // together with the packet byte. A repeat reuses `current`; a literal reads a fresh pixel each
    // time.
    std::size_t repeat = 0, literal = 0;
    const std::uint8_t* current = nullptr;
    for (std::uint32_t row = 0; row < layout.height; ++row) {
        // Without the top-to-bottom bit the first stored row is the bottom one.
        const std::uint32_t y = layout.topToBottom ? row : layout.height - 1 - row;
        std::uint8_t* line = image->bits() + std::size_t(y) * image->getPitch();
        for (std::uint32_t column = 0; column < layout.width; ++column) {
            if (repeat > 0) {
                --repeat;
            } else {
                // Trace: packet 0x82 sets repeat 2 and reads one pixel, and the next two columns
                // reuse it, three pixels in all. Packet 0x02 sets literal 2, and the next two
                // columns each read a new pixel.
                if (layout.type >= 8 && literal > 0) {
                    --literal;
                } else if (layout.type >= 8) {
                    if (!b.has(pos, 1)) return {};
                    const std::uint8_t packet = b.u8(pos++);
                    if (packet & 0x80) repeat = packet & 0x7F;
                    else literal = packet & 0x7F;
                }
                if (!b.has(pos, pixelBytes)) return {};
                current = b.data() + pos;
                pos += pixelBytes;
            }
            Rgba colour;
            if (mapped) {
                // An index must lie in mapFirst to mapFirst + mapLength - 1; otherwise the whole
                // decode is empty.
                if (*current < layout.mapFirst || *current - layout.mapFirst >= layout.mapLength) return {};
                colour = colourAt(b.data() + layout.mapOffset + std::size_t(*current - layout.mapFirst) * mapEntryBytes,
                                  layout.mapEntryBits, alpha);
            } else if (grey) {
                // In 16-bit grey the second byte is the alpha.
                colour = {current[0], current[0], current[0], std::uint8_t(layout.depth == 16 && alpha ? current[1] : 255)};
            } else {
                colour = colourAt(current, layout.depth, alpha);
            }
            const std::uint32_t x = layout.rightToLeft ? layout.width - 1 - column : column;
            std::uint8_t* p = line + std::size_t(x) * outBytes;
            p[0] = colour.b, p[1] = colour.g, p[2] = colour.r;
            if (alpha) p[3] = colour.a;
        }
    }
    return image;
}

} // namespace QvGraphics
