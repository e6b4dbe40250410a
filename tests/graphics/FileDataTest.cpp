// The two kinds of file data: a copy in memory, and an open stream read once from the start.
#include "graphics/StaticFileData.h"
#include "graphics/StreamFileData.h"
#include "io/MemoryStream.h"

#include <gtest/gtest.h>

#include <numeric>

using Quorvantis::StaticFileData;
using Quorvantis::StreamFileData;

TEST(StaticFileData, ReadCopiesFromTheOffsetShortenedAtTheEnd) {
    std::vector<std::uint8_t> bytes(10);
    std::iota(bytes.begin(), bytes.end(), 0);
    StaticFileData data(u"a\\b.png", bytes);
    EXPECT_EQ(data.getPath(), u"a\\b.png");
    EXPECT_EQ(data.getSize(), 10u);
    struct Case {
        std::uint32_t offset, length, copied;
        int first;
    };
    for (const Case& c : {Case{0, 10, 10, 0}, Case{3, 4, 4, 3}, Case{7, 100, 3, 7}, Case{10, 1, 0, -1},
                          Case{0xFFFFFFFF, 0xFFFFFFFF, 0, -1}}) {
        std::vector<std::uint8_t> buffer(16, 0xAA);
        EXPECT_EQ(data.read(buffer.data(), c.offset, c.length), c.copied) << c.offset << "+" << c.length;
        if (c.copied) {
            EXPECT_EQ(buffer[0], c.first);
        }
        EXPECT_EQ(buffer[c.copied], 0xAA);
    }
    EXPECT_EQ(data.read(nullptr, 0, 10), 0u);
}

TEST(StreamFileData, ReadsOnwardsFromTheStreamTheOffsetOnlyShortening) {
    std::vector<std::uint8_t> bytes(10);
    std::iota(bytes.begin(), bytes.end(), 0);
    auto stream = std::make_shared<QvIO::Core::MemoryStream>(bytes.data(), 10);
    StreamFileData data(u"big.bmp", stream);
    EXPECT_EQ(data.getSize(), 10u);
    std::uint8_t buffer[16] = {};
    EXPECT_EQ(data.read(nullptr, 0, 4), 0u);
    EXPECT_EQ(data.read(buffer, 0, 4), 4u);
    EXPECT_EQ(buffer[3], 3);
    EXPECT_EQ(data.getSize(), 6u);
    // Six bytes remain; an offset of 2 allows four of them, taken from where the stream stands.
    EXPECT_EQ(data.read(buffer, 2, 100), 4u);
    EXPECT_EQ(buffer[0], 4);
    EXPECT_EQ(data.read(buffer, 2, 100), 0u);
    EXPECT_EQ(StreamFileData(u"none", nullptr).getSize(), 0u);
}
