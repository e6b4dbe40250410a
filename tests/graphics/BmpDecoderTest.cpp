// Our reader for direct-colour BMPs: default 16- and 32-bit layouts, bit fields of any width
// scaled to full range, alpha only where a mask declares it, and what makes such a file invalid.
#include "ImageFiles.h"

#include <gtest/gtest.h>

using namespace QvTest;

namespace {

// Packs each value as a little-endian 16-bit pixel, giving one row's bytes.
Bytes le16s(std::initializer_list<std::uint32_t> values) {
    Bytes out;
    for (std::uint32_t v : values) putLe16(out, v);
    return out;
}

Bytes le32s(std::initializer_list<std::uint32_t> values) {
    Bytes out;
    for (std::uint32_t v : values) putLe32(out, v);
    return out;
}

} // namespace

TEST(BmpDecoder, ScalesEveryChannelWidthToFullRange) {
    struct Case {
        const char* name;
        Bytes file;
        std::vector<Bgra> expected;
    };
    // Scaling maps the top of each mask to 255. In 5-5-5, 3 of 31 gives 3 * 255 / 31 = 24.7, which
    // rounds to 25. In the 10-10-10 case, green 512 of 1023 gives 127.6, so 128, and alpha 3 of 3
    // gives 255.
    const Case cases[] = {
        // 5-5-5: white is 255, not 248; 3 of 31 rounds to 25.
        {"16-bit default", bmp(2, 1, 16, {le16s({0x7FFF, 3 << 10})}), {{255, 255, 255, 255}, {0, 0, 25, 255}}},
        {"16-bit 5-6-5", bmp(2, 1, 16, {le16s({0xFFFF, 0x07E0})}, {}, {0xF800, 0x07E0, 0x001F}),
         {{255, 255, 255, 255}, {0, 255, 0, 255}}},
        {"32-bit, channels in an unusual order", bmp(1, 1, 32, {le32s({0x11223344})}, {}, {0xFF, 0xFF00, 0xFF000000}),
         {{0x11, 0x33, 0x44, 255}}},
        {"10-10-10 with 2-bit alpha", bmp(1, 1, 32, {le32s({0xC00003FFu | (512u << 10)})}, {},
                                          {0x3FF00000, 0x000FFC00, 0x000003FF, 0xC0000000}),
         {{255, 128, 0, 255}}},
        {"absent channel", bmp(1, 1, 16, {le16s({0xFFFF})}, {}, {0xFF00, 0x00FF, 0}), {{0, 255, 255, 255}}},
        {"rows stored top first", bmp(1, -2, 16, {le16s({0x001F}), le16s({0x7C00})}), {{255, 0, 0, 255}, {0, 0, 255, 255}}},
    };
    // SCOPED_TRACE adds the failing case's name to each assertion message.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto image = decodeFile(c.file);
        ASSERT_TRUE(image);
        EXPECT_EQ(pixelsOf(*image), c.expected);
    }
}

TEST(BmpDecoder, RefusesBrokenMasksPixelDataAndIndices) {
    // A 4 x 4 32-bit image has 16-byte rows, so dropping the final byte leaves the last row short.
    Bytes cut = bmp(4, 4, 32, std::vector<Bytes>(4, Bytes(16, 9)));
    cut.resize(cut.size() - 1);
    Bytes badOffset = bmp(1, 1, 32, {Bytes(4, 9)});
    // Byte 10 is the BMP header's pixel-data offset; 20 points inside the headers.
    badOffset[10] = 20; // pixel data inside the header
    // The gap mask is not one run of set bits. The 8-bit file has two palette entries, so index 2
    // is past them.
    const std::pair<const char*, Bytes> cases[] = {
        {"mask with a gap", bmp(1, 1, 16, {le16s({0})}, {}, {0xF00F, 0x0FF0, 0})},
        {"16-bit mask past 16 bits", bmp(1, 1, 16, {le16s({0})}, {}, {0x1F0000, 0x07E0, 0x001F})},
        {"pixel data cut short", cut},
        {"pixel data inside the header", badOffset},
        {"palette index past the colours", bmp(2, 1, 8, {{0, 2}}, {1, 2, 3, 0, 4, 5, 6, 0})},
    };
    for (const auto& [name, file] : cases) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(decodeFile(file));
    }
}
