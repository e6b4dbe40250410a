// Stream writer: LF written as CR LF in every encoding, one character encoded at a time (a
// surrogate pair as one, even across calls), no mark, and how write counts stop.
#include "io/Encoding.h"
#include "io/TextFactory.h"
#include "io/TextTestStreams.h"

#include <gtest/gtest.h>

using namespace QvIO;

namespace {

struct Written {
    std::shared_ptr<QvTest::OwningMemoryStream> stream = QvTest::captureStream();
    std::shared_ptr<IStreamWriter> writer;
    explicit Written(int encoding, uint32_t room = 1 << 16)
        : stream(QvTest::captureStream(room)), writer(createStreamWriter(stream, createEncoder(encoding))) {}
};

} // namespace

TEST(StreamWriter, BytesTable) {
    struct Case { int encoding; std::u16string text; std::string bytes; };
    const Case cases[] = {
        {Encoding::SJIS, u"x\ny", "x\r\ny"},
        {Encoding::UTF16, u"x\ny", std::string("\0x\0\r\0\n\0y", 8)},
        {Encoding::UTF16LE, u"\n", std::string("\r\0\n\0", 4)},
        {Encoding::UTF8, u"\u3042\n", "\xE3\x81\x82\r\n"},
        {Encoding::SJIS, u"a\r\nb", "a\r\r\nb"},                 // CR LF in the text gains a CR
        {Encoding::SJIS, u"\u2460\u2252", "\x87\x40\x81\xE0"},
        {Encoding::SJIS, u"\U0001F600", "??"},                    // no Shift_JIS form
        {Encoding::UTF8, u"\U0001F600", "\xF0\x9F\x98\x80"},
        {Encoding::UTF8, u"a\U0001F600b\n\U00020BB7\n", "a\xF0\x9F\x98\x80" "b\r\n\xF0\xA0\xAE\xB7\r\n"},
        {Encoding::UTF16BE, u"\U0001F600", std::string("\xD8\x3D\xDE\x00", 4)},
        {Encoding::UTF16LE, u"a\U00020BB7", std::string("a\0\x42\xD8\xB7\xDF", 6)},
        // Lone surrogates: U+FFFD in UTF-8, the unit as it is in UTF-16.
        {Encoding::UTF8, u"\xD83Dx", "\xEF\xBF\xBDx"},
        {Encoding::UTF8, u"\xD83D\n", "\xEF\xBF\xBD\r\n"},
        {Encoding::UTF8, u"\xDE00\xDE00", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {Encoding::UTF8, u"\xD83D\U0001F600", "\xEF\xBF\xBD\xF0\x9F\x98\x80"},  // a second high ends the first
        {Encoding::UTF16BE, u"\xD83Dx", std::string("\xD8\x3D\0x", 4)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        Written w(c.encoding);
        ASSERT_TRUE(w.writer);
        EXPECT_EQ(w.writer->write(c.text), c.text.size());
        EXPECT_EQ(w.stream->written(), c.bytes);
    }
}

TEST(StreamWriter, CountsAndLines) {
    Written w(Encoding::SJIS);
    EXPECT_EQ(w.writer->write(u"abc", 4), 0u);   // count beyond the text writes nothing
    EXPECT_EQ(w.stream->written(), "");
    EXPECT_EQ(w.writer->write(u"abc", 2), 2u);
    EXPECT_EQ(w.writer->writeLine(u""), 1u);
    EXPECT_EQ(w.writer->writeLine(u"cd"), 3u);
    EXPECT_EQ(w.writer->writeLine(u"efg", 1), 2u);
    EXPECT_EQ(w.writer->writeLine(u'h'), 2u);
    EXPECT_EQ(w.writer->writeLine(), 1u);
    EXPECT_EQ(w.writer->writeChar(u'i'), 1u);
    EXPECT_TRUE(w.writer->flush());
    EXPECT_EQ(w.stream->written(), "ab\r\ncd\r\ne\r\nh\r\n\r\ni");
}

TEST(StreamWriter, StopsWhenTheStreamIsFullOrClosed) {
    Written full(Encoding::SJIS, 3);
    EXPECT_EQ(full.writer->write(u"abcdef"), 3u);
    EXPECT_EQ(full.stream->written(), "abc");

    Written closed(Encoding::SJIS);
    closed.writer->close();
    EXPECT_TRUE(closed.writer->isClosed());
    EXPECT_FALSE(closed.writer->isWritable());
    EXPECT_EQ(closed.writer->write(u"a"), 0u);
    EXPECT_EQ(closed.writer->writeLine(), 0u);
}

TEST(StreamWriter, FactoryAndEncoderExchange) {
    EXPECT_FALSE(createStreamWriter(nullptr, createEncoder(Encoding::SJIS)));
    EXPECT_FALSE(createStreamWriter(QvTest::captureStream(), nullptr));
    Written w(Encoding::SJIS);
    EXPECT_FALSE(w.writer->setEncoder(nullptr));
    auto le = createEncoder(Encoding::UTF16LE);
    EXPECT_TRUE(w.writer->setEncoder(le));
    EXPECT_EQ(w.writer->getEncoder(), le);
    w.writer->write(u"a");
    EXPECT_EQ(w.stream->written(), std::string("a\0", 2));
}

TEST(StreamWriter, PairSplitAcrossCallsIsJoined) {
    struct Case { int encoding; std::string bytes; };
    const Case cases[] = {
        {Encoding::UTF8, "a\xF0\x9F\x98\x80" "b"},
        {Encoding::UTF16LE, std::string("a\0\x3D\xD8\x00\xDE" "b\0", 8)},
        {Encoding::UTF16BE, std::string("\0a\xD8\x3D\xDE\x00\0b", 8)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.encoding);
        Written w(c.encoding);
        // The high half counts as written, but its bytes wait for the next unit, even over a flush.
        EXPECT_EQ(w.writer->write(u"a\xD83D"), 2u);
        EXPECT_TRUE(w.writer->flush());
        EXPECT_EQ(w.writer->write(u"\xDE00" "b"), 2u);
        EXPECT_EQ(w.stream->written(), c.bytes);

        Written chars(c.encoding);
        for (char16_t unit : std::u16string(u"a\U0001F600b")) EXPECT_EQ(chars.writer->writeChar(unit), 1u);
        EXPECT_EQ(chars.stream->written(), c.bytes);
    }
}

TEST(StreamWriter, HighSurrogateLeftAtTheEndIsWrittenAlone) {
    // The bytes of "a", of a lone high surrogate, and of a line break in each encoding.
    struct Case { int encoding; std::string a, lone, lineBreak; };
    const Case cases[] = {
        {Encoding::UTF8, "a", "\xEF\xBF\xBD", "\r\n"},
        {Encoding::UTF16BE, std::string("\0a", 2), "\xD8\x3D", std::string("\0\r\0\n", 4)},
        {Encoding::SJIS, "a", "?", "\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.encoding);
        Written closed(c.encoding);
        EXPECT_EQ(closed.writer->write(u"a\xD83D"), 2u);
        EXPECT_EQ(closed.stream->written(), c.a);
        closed.writer->close();
        EXPECT_EQ(closed.stream->written(), c.a + c.lone);
        EXPECT_EQ(closed.writer->writeChar(u'\xDE00'), 0u);  // nothing joins after close

        // The line break is not a low half; a writer dropped without close ends its text as close does.
        Written dropped(c.encoding);
        EXPECT_EQ(dropped.writer->writeLine(u"a\xD83D"), 3u);
        EXPECT_EQ(dropped.writer->writeChar(u'\xD83D'), 1u);
        auto stream = dropped.stream;
        dropped.writer.reset();
        EXPECT_EQ(stream->written(), c.a + c.lone + c.lineBreak + c.lone);
    }
}
