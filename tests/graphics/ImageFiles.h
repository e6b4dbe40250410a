// Builders of small image files for the codec tests, written byte by byte so that each test
// controls the exact layout: PNG (any colour type, stored without compression), BMP, TGA and
// GIF (with a small LZW encoder). JPEG files come from the encoder. Also a look at the pixels
// a file decodes to.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "graphics/ImageCodec.h"

namespace QvTest {

using Bytes = std::vector<std::uint8_t>;
using Bgra = std::array<int, 4>;

inline std::shared_ptr<QvGraphics::IImageData> decodeFile(const Bytes& file, std::uint32_t maxSide = 4096) {
    return QvGraphics::decodeImage(file.data(), file.size(), maxSide);
}

// One pixel as blue, green, red, alpha (255 for 24-bit bitmaps).
inline Bgra pixelOf(const QvGraphics::IImageData& image, std::uint32_t x, std::uint32_t y) {
    const std::uint8_t* p = image.pixelAt(x, y);
    return {p[0], p[1], p[2], image.getBitsPerPixel() == 32 ? p[3] : 255};
}

// Every pixel, rows top first.
inline std::vector<Bgra> pixelsOf(const QvGraphics::IImageData& image) {
    std::vector<Bgra> out;
    for (std::uint32_t y = 0; y < image.getHeight(); ++y) {
        for (std::uint32_t x = 0; x < image.getWidth(); ++x) out.push_back(pixelOf(image, x, y));
    }
    return out;
}

inline void putBe32(Bytes& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(std::uint8_t(v >> shift));
}
inline void putLe16(Bytes& out, std::uint32_t v) {
    out.push_back(std::uint8_t(v));
    out.push_back(std::uint8_t(v >> 8));
}
inline void putLe32(Bytes& out, std::uint32_t v) {
    putLe16(out, v & 0xFFFF);
    putLe16(out, v >> 16);
}

inline std::uint32_t crc32(const std::uint8_t* data, std::size_t size) {
    std::uint32_t crc = 0xFFFFFFFF;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

inline void pngChunk(Bytes& out, const char* type, const Bytes& data) {
    putBe32(out, std::uint32_t(data.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    putBe32(out, crc32(out.data() + start, out.size() - start));
}

// A PNG of the given colour type (0 grey, 2 RGB, 3 palette, 4 grey+alpha, 6 RGBA) and bit
// depth. `rows` holds each row's packed samples without the filter byte; `palette` is RGB
// triples, `transparency` the tRNS chunk's body.
inline Bytes png(std::uint32_t width, std::uint32_t height, int colourType, int bitDepth,
                 const std::vector<Bytes>& rows, const Bytes& palette = {}, const Bytes& transparency = {}) {
    Bytes out = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    Bytes ihdr;
    putBe32(ihdr, width);
    putBe32(ihdr, height);
    ihdr.insert(ihdr.end(), {std::uint8_t(bitDepth), std::uint8_t(colourType), 0, 0, 0});
    pngChunk(out, "IHDR", ihdr);
    if (!palette.empty()) pngChunk(out, "PLTE", palette);
    if (!transparency.empty()) pngChunk(out, "tRNS", transparency);
    Bytes raw;
    for (const Bytes& row : rows) {
        raw.push_back(0); // filter: none
        raw.insert(raw.end(), row.begin(), row.end());
    }
    // zlib stream of stored blocks.
    Bytes z = {0x78, 0x01};
    std::size_t pos = 0;
    do {
        const std::size_t n = std::min<std::size_t>(raw.size() - pos, 65535);
        z.push_back(pos + n == raw.size() ? 1 : 0);
        putLe16(z, std::uint32_t(n));
        putLe16(z, std::uint32_t(~n & 0xFFFF));
        z.insert(z.end(), raw.begin() + std::ptrdiff_t(pos), raw.begin() + std::ptrdiff_t(pos + n));
        pos += n;
    } while (pos < raw.size());
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    putBe32(z, b << 16 | a);
    pngChunk(out, "IDAT", z);
    pngChunk(out, "IEND", {});
    return out;
}

// A BMP with rows given top first, stored bottom first (or top first for a negative height).
// Three `masks` make a 40-byte header with bit fields after it; four make a version 5 header
// holding them, alpha included.
inline Bytes bmp(std::int32_t width, std::int32_t height, int bitsPerPixel, const std::vector<Bytes>& rows,
                 const Bytes& paletteBgra = {}, const std::vector<std::uint32_t>& masks = {}) {
    const std::uint32_t headerSize = masks.size() == 4 ? 124 : 40;
    const std::uint32_t maskBytes = masks.size() == 3 ? 12 : 0;
    const std::uint32_t rowBytes = (std::uint32_t(width) * bitsPerPixel + 31) / 32 * 4;
    const std::uint32_t offset = 14 + headerSize + maskBytes + std::uint32_t(paletteBgra.size());
    Bytes out = {'B', 'M'};
    putLe32(out, offset + rowBytes * std::uint32_t(rows.size()));
    putLe32(out, 0);
    putLe32(out, offset);
    putLe32(out, headerSize);
    putLe32(out, std::uint32_t(width));
    putLe32(out, std::uint32_t(height));
    putLe16(out, 1);
    putLe16(out, std::uint32_t(bitsPerPixel));
    putLe32(out, masks.empty() ? 0 : 3);
    putLe32(out, rowBytes * std::uint32_t(rows.size()));
    putLe32(out, 2835);
    putLe32(out, 2835);
    putLe32(out, std::uint32_t(paletteBgra.size() / 4));
    putLe32(out, 0);
    for (std::uint32_t mask : masks) putLe32(out, mask);
    if (headerSize == 124) {
        putLe32(out, 0x73524742); // 'sRGB'
        out.resize(14 + headerSize, 0);
    }
    out.insert(out.end(), paletteBgra.begin(), paletteBgra.end());
    std::vector<Bytes> stored = rows;
    if (height > 0) std::reverse(stored.begin(), stored.end());
    for (Bytes row : stored) {
        row.resize(rowBytes, 0);
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

// A TGA of the given image type (1 mapped, 2 true colour, 3 grey; +8 for run-length) with
// `data` as stored and `colourMap` entries starting at index `mapFirst`. The descriptor's bit 5
// stores rows top first, bit 4 columns right to left, the low bits count alpha bits.
inline Bytes tga(int type, int depth, std::uint16_t width, std::uint16_t height, const Bytes& data,
                 const Bytes& colourMap = {}, int mapEntryBits = 24, int descriptor = 0x20, int mapFirst = 0) {
    Bytes out = {0, std::uint8_t(colourMap.empty() ? 0 : 1), std::uint8_t(type)};
    putLe16(out, std::uint32_t(mapFirst));
    putLe16(out, colourMap.empty() ? 0 : std::uint32_t(colourMap.size() / std::size_t((mapEntryBits + 7) / 8)));
    out.push_back(colourMap.empty() ? 0 : std::uint8_t(mapEntryBits));
    putLe16(out, 0);
    putLe16(out, 0);
    putLe16(out, width);
    putLe16(out, height);
    out.push_back(std::uint8_t(depth));
    out.push_back(std::uint8_t(descriptor));
    out.insert(out.end(), colourMap.begin(), colourMap.end());
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// How a test GIF's pixels are LZW-coded: each pixel a literal with frequent clear codes (the
// code width never grows), real LZW clearing the table when it fills, or real LZW keeping a
// full table in use without a clear code.
enum class GifCoding { Literals, Lzw, LzwNoClear };

inline Bytes gifLzw(const Bytes& indices, int minCodeSize, GifCoding coding) {
    const int clear = 1 << minCodeSize, end = clear + 1;
    int width = minCodeSize + 1, next = clear + 2;
    Bytes packed;
    std::uint32_t bits = 0;
    int count = 0;
    auto emit = [&](int code) {
        bits |= std::uint32_t(code) << count;
        count += width;
        while (count >= 8) {
            packed.push_back(std::uint8_t(bits));
            bits >>= 8;
            count -= 8;
        }
    };
    if (coding == GifCoding::Literals) {
        // A clear before every second pixel keeps the table from reaching the next width.
        for (std::size_t i = 0; i < indices.size(); ++i) {
            if (i % 2 == 0) emit(clear);
            emit(indices[i]);
        }
    } else {
        std::map<std::pair<int, int>, int> table;
        emit(clear);
        int prefix = indices[0];
        for (std::size_t i = 1; i < indices.size(); ++i) {
            const auto found = table.find({prefix, indices[i]});
            if (found != table.end()) {
                prefix = found->second;
                continue;
            }
            emit(prefix);
            if (next < 4096) {
                table[{prefix, indices[i]}] = next++;
                if (next > (1 << width) && width < 12) ++width;
            } else if (coding == GifCoding::Lzw) {
                emit(clear);
                table.clear();
                next = clear + 2;
                width = minCodeSize + 1;
            }
            prefix = indices[i];
        }
        emit(prefix);
    }
    emit(end);
    if (count > 0) packed.push_back(std::uint8_t(bits));
    return packed;
}

// A GIF89a with a global table of `paletteRgb` (padded to a power of two) and one frame at
// (left, top) whose pixels, in stored row order, are `indices`; `transparent` >= 0 adds a
// graphic control extension naming that index.
inline Bytes gif(std::uint16_t screenWidth, std::uint16_t screenHeight, const Bytes& paletteRgb,
                 std::uint16_t left, std::uint16_t top, std::uint16_t width, std::uint16_t height,
                 const Bytes& indices, int transparent = -1, GifCoding coding = GifCoding::Literals,
                 bool interlaced = false) {
    int tableBits = 1;
    while ((3u << tableBits) < paletteRgb.size()) ++tableBits;
    Bytes out = {'G', 'I', 'F', '8', '9', 'a'};
    putLe16(out, screenWidth);
    putLe16(out, screenHeight);
    out.insert(out.end(), {std::uint8_t(0x80 | (tableBits - 1)), 0, 0});
    Bytes table = paletteRgb;
    table.resize(3u << tableBits, 0);
    out.insert(out.end(), table.begin(), table.end());
    if (transparent >= 0) out.insert(out.end(), {0x21, 0xF9, 4, 1, 0, 0, std::uint8_t(transparent), 0});
    out.push_back(0x2C);
    putLe16(out, left);
    putLe16(out, top);
    putLe16(out, width);
    putLe16(out, height);
    out.push_back(interlaced ? 0x40 : 0);
    const int minCodeSize = std::max(2, tableBits);
    const Bytes packed = gifLzw(indices, minCodeSize, coding);
    out.push_back(std::uint8_t(minCodeSize));
    for (std::size_t pos = 0; pos < packed.size(); pos += 255) {
        const std::size_t n = std::min<std::size_t>(255, packed.size() - pos);
        out.push_back(std::uint8_t(n));
        out.insert(out.end(), packed.begin() + std::ptrdiff_t(pos), packed.begin() + std::ptrdiff_t(pos + n));
    }
    out.push_back(0);
    out.push_back(0x3B);
    return out;
}

} // namespace QvTest
