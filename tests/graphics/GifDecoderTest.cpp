// Our GIF reader: LZW with growing code widths, a code table that fills up (with and without a
// clear code), interlaced rows, and the codes and indices that make a file invalid.
#include "ImageFiles.h"

#include <gtest/gtest.h>

#include <random>

using namespace QvTest;

namespace {

Bytes palette(int entries) {
    Bytes rgb;
    for (int i = 0; i < entries; ++i) rgb.insert(rgb.end(), {std::uint8_t(i), std::uint8_t(255 - i), std::uint8_t(i * 7)});
    return rgb;
}

// Each pixel must show the palette entry of its index.
void expectPixels(const QvGraphics::IImageData& image, const Bytes& indices, std::uint32_t width) {
    for (std::size_t i = 0; i < indices.size(); ++i) {
        const int index = indices[i];
        ASSERT_EQ(pixelOf(image, std::uint32_t(i % width), std::uint32_t(i / width)),
                  (Bgra{(index * 7) & 255, 255 - index, index, 255}))
            << "pixel " << i;
    }
}

// Packs codes of one width into a frame's data, for hand-made code streams.
Bytes gifWithCodes(const std::vector<int>& codes, int width, std::uint16_t pixels) {
    Bytes file = gif(pixels, 1, palette(4), 0, 0, pixels, 1, Bytes(pixels, 0));
    Bytes packed;
    std::uint32_t bits = 0;
    int count = 0;
    for (int code : codes) {
        bits |= std::uint32_t(code) << count;
        for (count += width; count >= 8; count -= 8, bits >>= 8) packed.push_back(std::uint8_t(bits));
    }
    if (count > 0) packed.push_back(std::uint8_t(bits));
    file.resize(13 + 12 + 10 + 1); // header, table, image descriptor, minimum code size
    file.push_back(std::uint8_t(packed.size()));
    file.insert(file.end(), packed.begin(), packed.end());
    file.insert(file.end(), {0, 0x3B});
    return file;
}

} // namespace

TEST(GifDecoder, LzwRoundTripsAsCodesGrowAndTheTableFills) {
    std::mt19937 random(7);
    struct Case {
        const char* name;
        std::uint16_t width, height;
        int colours;
        int runLength; // pixels repeat in runs this long
        GifCoding coding;
    };
    const Case cases[] = {
        {"few colours", 40, 30, 16, 1, GifCoding::Lzw},
        {"long runs", 64, 64, 2, 50, GifCoding::Lzw},
        {"table cleared when full", 200, 100, 256, 1, GifCoding::Lzw},
        {"table kept full without a clear", 200, 100, 256, 1, GifCoding::LzwNoClear},
        {"two colours, table kept full", 300, 200, 2, 3, GifCoding::LzwNoClear},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes indices(std::size_t(c.width) * c.height);
        for (std::size_t i = 0; i < indices.size(); ++i) {
            indices[i] = i % std::size_t(c.runLength) ? indices[i - 1] : std::uint8_t(random() % unsigned(c.colours));
        }
        auto image = decodeFile(gif(c.width, c.height, palette(c.colours), 0, 0, c.width, c.height, indices, -1, c.coding));
        ASSERT_TRUE(image);
        EXPECT_EQ(image->getBitsPerPixel(), 24);
        expectPixels(*image, indices, c.width);
    }
}

TEST(GifDecoder, InterlacedRowsLandInPlace) {
    // Rows are stored as 0, 8 | 4 | 2, 6 | 1, 3, 5, 7, 9; each row's index is its number.
    const Bytes stored = {0, 8, 4, 2, 6, 1, 3, 5, 7, 9};
    auto image = decodeFile(gif(1, 10, palette(16), 0, 0, 1, 10, stored, -1, GifCoding::Lzw, true));
    ASSERT_TRUE(image);
    expectPixels(*image, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 1);
}

TEST(GifDecoder, RefusesBadCodesAndIndicesPastTheTable) {
    // Four colours: clear is 4, end 5, the first free code 6; codes are 3 bits wide.
    struct Case {
        const char* name;
        std::vector<int> codes;
        std::uint16_t pixels;
        bool valid;
    };
    const Case cases[] = {
        {"valid: a pixel, a new string, the end", {4, 1, 6, 5}, 3, true},
        {"first code after clear not a pixel", {4, 6, 5}, 2, false},
        {"code past the next free one", {4, 1, 7, 5}, 3, false},
        {"fewer pixels than the frame", {4, 1, 2, 5}, 3, false},
        {"data ends without an end code, frame full", {4, 1, 2, 3}, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(bool(decodeFile(gifWithCodes(c.codes, 3, c.pixels))), c.valid);
    }
    // A pixel index past a two-entry table.
    EXPECT_TRUE(decodeFile(gif(2, 1, palette(2), 0, 0, 2, 1, {0, 1})));
    EXPECT_FALSE(decodeFile(gif(2, 1, palette(2), 0, 0, 2, 1, {0, 3})));
    // A minimum code size past 11.
    Bytes file = gif(2, 1, palette(4), 0, 0, 2, 1, {0, 1});
    file[13 + 12 + 10] = 12;
    EXPECT_FALSE(decodeFile(file));
    // No frame at all.
    Bytes noFrame = gif(2, 1, palette(4), 0, 0, 2, 1, {0, 1});
    noFrame.resize(13 + 12);
    noFrame.push_back(0x3B);
    EXPECT_FALSE(decodeFile(noFrame));
}
