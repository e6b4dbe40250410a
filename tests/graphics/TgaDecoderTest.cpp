// Our TGA reader: the four storage corners, 15/16-bit colours with their attribute bit, grey
// with alpha, run-length packets across rows, colour maps that start past zero.
#include "ImageFiles.h"

#include <gtest/gtest.h>

using namespace QvTest;

// Descriptor bit 0x20 puts row 0 at the top and bit 0x10 puts column 0 at the right. With 0x00,
// the rows are stored bottom up, so the stored row 1, 2 is shown as the bottom row: 3, 4, 1, 2.
TEST(TgaDecoder, StoredPixelsLandByTheDescriptorsCorner) {
    // Grey pixels 1, 2, 3, 4 as stored in a 2 x 2 image.
    struct Case {
        const char* name;
        int descriptor;
        std::vector<int> shown; // grey levels top-left, top-right, bottom-left, bottom-right
    };
    for (const Case& c : {Case{"top left", 0x20, {1, 2, 3, 4}}, Case{"top right", 0x30, {2, 1, 4, 3}},
                          Case{"bottom left", 0x00, {3, 4, 1, 2}}, Case{"bottom right", 0x10, {4, 3, 2, 1}}}) {
        SCOPED_TRACE(c.name);
        // Type 3 at 8 bits is grey, so the first channel of each decoded pixel equals its stored
        // level.
        auto image = decodeFile(tga(3, 8, 2, 2, {1, 2, 3, 4}, {}, 24, c.descriptor));
        ASSERT_TRUE(image);
        std::vector<int> shown;
        for (const Bgra& p : pixelsOf(*image)) shown.push_back(p[0]);
        EXPECT_EQ(shown, c.shown);
    }
}

// Expected pixels are listed as B, G, R, A. For example, red 16 of 31 scales to 132, and 15-bit
// 0x001F is full blue. The attribute bit gives the alpha only when the descriptor declares an
// alpha bit, as 0x21 does.
TEST(TgaDecoder, DecodesEachPixelKind) {
    struct Case {
        const char* name;
        Bytes file;
        std::vector<Bgra> expected;
    };
    const Case cases[] = {
        // 0x7FFF is white without the attribute bit; 0x8000 | (16 << 10) is half red with it.
        {"16-bit, attribute bit as alpha", tga(2, 16, 2, 1, {0xFF, 0x7F, 0x00, 0xC0}, {}, 24, 0x21),
         {{255, 255, 255, 0}, {0, 0, 132, 255}}},
        {"16-bit without alpha bits", tga(2, 16, 1, 1, {0xFF, 0x7F}), {{255, 255, 255, 255}}},
        {"15-bit", tga(2, 15, 1, 1, {0x1F, 0x00}), {{255, 0, 0, 255}}},
        {"grey with alpha", tga(3, 16, 2, 1, {50, 200, 60, 0}, {}, 24, 0x28), {{50, 50, 50, 200}, {60, 60, 60, 0}}},
        {"run-length packets across rows, surplus ignored", tga(11, 8, 2, 2, {0x82, 9, 0x81, 4, 5, 0x83, 7}),
         {{9, 9, 9, 255}, {9, 9, 9, 255}, {9, 9, 9, 255}, {4, 4, 4, 255}}},
        {"colour map starting at 5", tga(1, 8, 2, 1, {6, 5}, {1, 2, 3, 4, 5, 6}, 24, 0x20, 5),
         {{4, 5, 6, 255}, {1, 2, 3, 255}}},
        {"32-bit colour map with alpha", tga(1, 8, 1, 1, {0}, {1, 2, 3, 77}, 32, 0x28), {{1, 2, 3, 77}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto image = decodeFile(c.file);
        ASSERT_TRUE(image);
        EXPECT_EQ(pixelsOf(*image), c.expected);
    }
}

// One 24-bit entry starting at 5 makes 5 the only valid index, so both 4 and 6 are refused.
TEST(TgaDecoder, RefusesInconsistentHeadersAndIndicesPastTheMap) {
    const std::pair<const char*, Bytes> cases[] = {
        {"index below the map's first entry", tga(1, 8, 1, 1, {4}, {1, 2, 3}, 24, 0x20, 5)},
        {"index past the map", tga(1, 8, 1, 1, {6}, {1, 2, 3}, 24, 0x20, 5)},
        {"mapped without a map", tga(1, 8, 1, 1, {0})},
        {"true colour of 12 bits", tga(2, 12, 1, 1, {0, 0})},
        {"grey of 24 bits", tga(3, 24, 1, 1, {0, 0, 0})},
        {"unknown type", tga(4, 8, 1, 1, {0})},
        {"zero width", tga(2, 24, 0, 1, {})},
    };
    for (const auto& [name, file] : cases) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(decodeFile(file));
    }
}
