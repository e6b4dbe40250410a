// Stream writer: LF written as CR LF in every encoding, one unit encoded at a time, no mark,
// and how write counts stop.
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
        {Encoding::SJIS, u"\U0001F600", "??"},                    // halves encoded one by one
        {Encoding::UTF8, u"\U0001F600", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {Encoding::UTF16BE, u"\U0001F600", std::string("\xD8\x3D\xDE\x00", 4)},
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
