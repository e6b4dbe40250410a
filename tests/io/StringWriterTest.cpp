// String writer: LF kept as it is, counts beyond the text clamp, and the text survives close.
#include "io/TextFactory.h"

#include <gtest/gtest.h>

using namespace QvIO;

TEST(StringWriter, WritesAndLines) {
    auto writer = createStringWriter();
    EXPECT_EQ(writer->write(u"abc", 10), 3u);   // clamps, unlike the stream writer
    EXPECT_EQ(writer->write(u"de", 1), 1u);
    EXPECT_EQ(writer->writeLine(u"x\ny"), 4u);
    EXPECT_EQ(writer->writeLine(u'z'), 2u);
    EXPECT_EQ(writer->writeLine(u"pq", 1), 2u);
    EXPECT_EQ(writer->writeLine(), 1u);
    EXPECT_TRUE(writer->flush());
    EXPECT_EQ(writer->getString(), u"abcdx\ny\nz\np\n\n");
}

TEST(StringWriter, CloseKeepsTheText) {
    auto writer = createStringWriter();
    writer->write(u"kept");
    writer->close();
    EXPECT_TRUE(writer->isClosed());
    EXPECT_FALSE(writer->isWritable());
    EXPECT_EQ(writer->write(u"more"), 0u);
    EXPECT_EQ(writer->writeChar(u'x'), 0u);
    EXPECT_EQ(writer->writeLine(), 0u);
    EXPECT_EQ(writer->getString(), u"kept");
}
