/*
 * Tests a fixed-size stream over a caller's buffer. Opening needs a non-null, non-empty buffer.
 * Writes are clamped to the buffer's size, and reads and writes move one shared position.
 */
#include "io/MemoryStream.h"

#include <gtest/gtest.h>

using QvIO::Core::MemoryStream;

TEST(MemoryStream, OpenNeedsABuffer) {
    uint8_t buffer[4] = {};
    MemoryStream stream;
    EXPECT_TRUE(stream.isClosed());
    EXPECT_FALSE(stream.open(nullptr, 4));
    // A zero length is refused just like a null pointer, and neither failed open leaves the stream
    // open.
    EXPECT_FALSE(stream.open(buffer, 0));
    EXPECT_TRUE(stream.isClosed());
    EXPECT_TRUE(stream.open(buffer, 4));
    EXPECT_FALSE(stream.isClosed());
    EXPECT_TRUE(stream.close());
    EXPECT_TRUE(stream.isClosed());
    EXPECT_EQ(stream.remaining(), 0u);
    EXPECT_EQ(stream.readByte(), -1);
}

TEST(MemoryStream, WritesStopAtTheEndOfTheBuffer) {
    uint8_t buffer[4] = {};
    MemoryStream stream(buffer, 4);
    const char ten[] = "0123456789";
    // Only 4 of the 10 bytes fit, because the stream never grows the buffer, so length() stays 4
    // and the next writeByte fails.
    EXPECT_EQ(stream.write(ten, 10), 4u);
    EXPECT_FALSE(stream.writeByte('x'));
    EXPECT_EQ(stream.length(), 4u);
    EXPECT_EQ(stream.remaining(), 0u);
    EXPECT_EQ(std::string(buffer, buffer + 4), "0123");
}

TEST(MemoryStream, ReadAndWriteShareThePosition) {
    uint8_t buffer[6] = {'a', 'b', 'c', 'd', 'e', 'f'};
    MemoryStream stream(buffer, 6);
    EXPECT_EQ(stream.readByte(), 'a');
    EXPECT_TRUE(stream.writeByte('B'));
    EXPECT_EQ(stream.peek(), 'c');
    EXPECT_EQ(stream.tell(), 2);
    // The read of 'a' and the write of 'B' leave the position at 2, so asking for 10 yields 6 - 2
    // = 4 bytes.
    EXPECT_EQ(stream.read(10).size(), 4u);
    EXPECT_EQ(stream.peek(), -1);
    EXPECT_TRUE(stream.seek(6));
    // Seeking to the length (6) is allowed; one past it is refused.
    EXPECT_FALSE(stream.seek(7));
    // Peeking at the end leaves the stream usable.
    EXPECT_TRUE(stream.seek(0));
    EXPECT_EQ(stream.readByte(), 'a');
    // The 'B' read back here went straight into the caller's buffer.
    EXPECT_EQ(stream.readAll(), (std::vector<uint8_t>{'B', 'c', 'd', 'e', 'f'}));
    EXPECT_TRUE(stream.flush());
}
