// Builders of small image files for the codec tests, written byte by byte so that each test
// controls the exact layout: PNG (any colour type, stored without compression), BMP, TGA and
// GIF. JPEG files come from the encoder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace QvTest {

using Bytes = std::vector<std::uint8_t>;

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

// A BMP with a 40-byte header, rows stored bottom first. `rows` are given top first and
// padded here. For 32 bits with `alphaMask`, a 124-byte header declares bit fields with alpha.
inline Bytes bmp(std::int32_t width, std::int32_t height, int bitsPerPixel, const std::vector<Bytes>& rows,
                 const Bytes& paletteBgra = {}, bool alphaMask = false) {
    const std::uint32_t headerSize = alphaMask ? 124 : 40;
    const std::uint32_t rowBytes = (std::uint32_t(width) * bitsPerPixel + 31) / 32 * 4;
    const std::uint32_t offset = 14 + headerSize + std::uint32_t(paletteBgra.size());
    Bytes out = {'B', 'M'};
    putLe32(out, offset + rowBytes * std::uint32_t(rows.size()));
    putLe32(out, 0);
    putLe32(out, offset);
    putLe32(out, headerSize);
    putLe32(out, std::uint32_t(width));
    putLe32(out, std::uint32_t(height));
    putLe16(out, 1);
    putLe16(out, std::uint32_t(bitsPerPixel));
    putLe32(out, alphaMask ? 3 : 0);
    putLe32(out, rowBytes * std::uint32_t(rows.size()));
    putLe32(out, 2835);
    putLe32(out, 2835);
    putLe32(out, std::uint32_t(paletteBgra.size() / 4));
    putLe32(out, 0);
    if (alphaMask) {
        for (std::uint32_t mask : {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u}) putLe32(out, mask);
        putLe32(out, 0x73524742); // 'sRGB'
        out.resize(14 + headerSize, 0);
    }
    out.insert(out.end(), paletteBgra.begin(), paletteBgra.end());
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        Bytes padded = *row;
        padded.resize(rowBytes, 0);
        out.insert(out.end(), padded.begin(), padded.end());
    }
    return out;
}

// A TGA of the given image type (1 mapped, 2 true colour, 3 grey; +8 for RLE) with rows top
// first (descriptor bit 5). `data` is the pixel data as stored, `colourMap` the map entries.
inline Bytes tga(int type, int depth, std::uint16_t width, std::uint16_t height, const Bytes& data,
                 const Bytes& colourMap = {}, int mapEntryBits = 24, int alphaBits = 0) {
    Bytes out = {0, std::uint8_t(colourMap.empty() ? 0 : 1), std::uint8_t(type)};
    putLe16(out, 0);
    putLe16(out, colourMap.empty() ? 0 : std::uint32_t(colourMap.size() / (mapEntryBits / 8)));
    out.push_back(colourMap.empty() ? 0 : std::uint8_t(mapEntryBits));
    putLe16(out, 0);
    putLe16(out, 0);
    putLe16(out, width);
    putLe16(out, height);
    out.push_back(std::uint8_t(depth));
    out.push_back(std::uint8_t(0x20 | alphaBits));
    out.insert(out.end(), colourMap.begin(), colourMap.end());
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// A GIF89a with a 4-colour global table and one frame at (left, top) whose pixels are
// `indices`; `transparent` >= 0 adds a graphic control extension naming that index.
inline Bytes gif(std::uint16_t screenWidth, std::uint16_t screenHeight, const Bytes& paletteRgb,
                 std::uint16_t left, std::uint16_t top, std::uint16_t width, std::uint16_t height,
                 const Bytes& indices, int transparent = -1) {
    Bytes out = {'G', 'I', 'F', '8', '9', 'a'};
    putLe16(out, screenWidth);
    putLe16(out, screenHeight);
    out.insert(out.end(), {0x81, 0, 0}); // global table of 4 entries
    Bytes table = paletteRgb;
    table.resize(12, 0);
    out.insert(out.end(), table.begin(), table.end());
    if (transparent >= 0) out.insert(out.end(), {0x21, 0xF9, 4, 1, 0, 0, std::uint8_t(transparent), 0});
    out.push_back(0x2C);
    putLe16(out, left);
    putLe16(out, top);
    putLe16(out, width);
    putLe16(out, height);
    out.push_back(0);
    // LZW with 3-bit codes: a clear code before every second pixel keeps the width fixed.
    const int minCodeSize = 2, clear = 4, end = 5;
    std::vector<int> codes;
    for (std::size_t i = 0; i < indices.size(); ++i) {
        if (i % 2 == 0) codes.push_back(clear);
        codes.push_back(indices[i]);
    }
    codes.push_back(end);
    Bytes packed;
    std::uint32_t bits = 0;
    int count = 0;
    for (int code : codes) {
        bits |= std::uint32_t(code) << count;
        count += 3;
        while (count >= 8) {
            packed.push_back(std::uint8_t(bits));
            bits >>= 8;
            count -= 8;
        }
    }
    if (count > 0) packed.push_back(std::uint8_t(bits));
    out.push_back(minCodeSize);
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
