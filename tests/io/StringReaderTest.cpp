// String reader: no line-break translation, and readable exactly until the end of the text.
#include "io/IReader.h"
#include "io/TextFactory.h"

#include <gtest/gtest.h>

using namespace QvIO;

// No CR LF folding here: the CR stays at the end of line "a\r". A final LF adds no empty line,
// unlike the stream reader, while "\n\n" still gives two empty lines.
TEST(StringReader, LinesKeepCrAndStopAtTheEnd) {
    struct Case { std::u16string text; std::vector<std::u16string> lines; };
    const Case cases[] = {
        {u"a\nb\n", {u"a", u"b"}},
        {u"a\nb", {u"a", u"b"}},
        {u"a\r\nb\rc", {u"a\r", u"b\rc"}},
        {u"\n\n", {u"", u""}},
        {u"", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(createStringReader(c.text)->readLines(), c.lines);
    auto reader = createStringReader(u"a\r\nb\nc");
    // readLines(1) consumes only through the first LF and leaves "b\nc" for readAll.
    EXPECT_EQ(reader->readLines(1), std::vector<std::u16string>{u"a\r"});
    EXPECT_EQ(reader->readAll(), u"b\nc");
    EXPECT_FALSE(reader->isReadable());
    EXPECT_EQ(reader->readAll(), u"");
}

TEST(StringReader, UnitsCountsAndClose) {
    auto reader = createStringReader(u"ab\u3042");
    EXPECT_EQ(reader->readChar(), u'a');
    // read(5) returns just the two units left, and the end mark follows.
    EXPECT_EQ(reader->read(5), u"b\u3042");
    EXPECT_EQ(reader->readChar(), kEndOfText);
    EXPECT_EQ(reader->read(1), u"");
    EXPECT_EQ(reader->readLine(), u"");

    auto closed = createStringReader(u"abc");
    EXPECT_FALSE(closed->isClosed());
    closed->close();
    EXPECT_TRUE(closed->isClosed());
    EXPECT_FALSE(closed->isReadable());
    EXPECT_EQ(closed->readChar(), kEndOfText);
    EXPECT_EQ(closed->readAll(), u"");
}
