// Stream reader: the end mark, the CR LF rule, byte-order marks per unit, where invalid bytes
// stop a read, characters outside the basic plane, and that the bulk decoding path gives
// exactly what one-character decoding gives.
#include "io/Encoding.h"
#include "io/StreamReader.h"
#include "io/TextFactory.h"
#include "io/Utf16Decoder.h"
#include "io/TextTestStreams.h"

#include <gtest/gtest.h>

#include <random>

using namespace QvIO;
using QvTest::bytesStream;

namespace {

// Builds a stream reader over an owning memory stream that holds the given bytes, with the decoder
// createDecoder gives for the encoding code; factory failures come back as an empty pointer.
std::shared_ptr<IStreamReader> readerOver(std::string bytes, int encoding) {
    return createStreamReader(bytesStream(std::move(bytes)), createDecoder(encoding));
}

// Concatenates the string `times` times. The table uses it to push a sequence over a 4096-byte
// boundary: with 4095 'a' bytes, a two-byte Shift_JIS character takes bytes 4095 and 4096. With
// 4094 'a' bytes, a three-byte UTF-8 character takes bytes 4094 to 4096. With 4093 'a' bytes, a
// four-byte one takes 4093 to 4096.
std::string repeat(const std::string& s, size_t times) {
    std::string out;
    for (size_t i = 0; i < times; ++i) out += s;
    return out;
}

// The reader as the contract states it: one decoder call per collected byte, nothing ahead but
// the low half of a pair that one byte sequence gave.
class ReferenceReader {
public:
    // Takes shared ownership of both the stream and the decoder, so a decoder handed in is the
    // same object the caller can still reach.
    ReferenceReader(std::shared_ptr<IInputStream> stream, std::shared_ptr<IDecoder> decoder)
        : stream_(std::move(stream)), decoder_(std::move(decoder)) {}
    // filled_ counts the bytes of the last refill and stays above zero after they are all
    // consumed, so readability holds until a refill returns nothing. A pending low half also keeps
    // it true after the stream is drained.
    bool isReadable() { return stream_->hasRemaining() || filled_ > 0 || low_; }
    // A CR costs one more decode. If that unit is an LF, the pair comes back as one LF; otherwise
    // it is held in lookUnit_ for the next call and the CR comes back alone. Trace of "\r\r\n":
    // the first call reads CR, then CR, holds it and returns CR. The next call takes the held CR,
    // reads LF and returns LF, giving "\r\n". A held end mark is kept and returned on the next
    // call in the same way.
    char16_t readChar() {
        char16_t unit = look_ ? (look_ = false, lookUnit_) : decodeOne();
        if (unit != 13) return unit;
        char16_t next = decodeOne();
        if (next == 10) return 10;
        look_ = true;
        lookUnit_ = next;
        return 13;
    }
    // Collects units up to an LF or the end mark and includes neither, so at the end it returns an
    // empty string.
    std::u16string readLine() {
        std::u16string s;
        for (char16_t c; (c = readChar()) != kEndOfText && c != 10;) s.push_back(c);
        return s;
    }
    // Only the decoder changes. Bytes already buffered are decoded by the new one. A low half or a
    // lookahead unit that the old decoder produced still comes out first.
    void setDecoder(std::shared_ptr<IDecoder> d) { decoder_ = std::move(d); }

private:
    // Feeds the decoder a growing window of one to four bytes until it yields output. The count it
    // returns is in bytes of output, as the two-unit array with room 4 shows: 2 means one unit, 4
    // means a pair. With 0 it needs more bytes.
    char16_t decodeOne() {
        if (low_) return low_ = false, lowUnit_;
        if (!isReadable()) return kEndOfText;
        uint8_t bytes[4];
        for (uint32_t n = 0; n < 4; ++n) {
            // Refills only when the buffer is used up. A refill of zero bytes ends the read and
            // drops any partial sequence already taken, so "a\xE3\x81" reads as "a" and then the
            // end mark.
            if (index_ >= filled_) {
                filled_ = stream_->read(buffer_, sizeof(buffer_));
                index_ = 0;
                if (filled_ == 0) return kEndOfText;
            }
            bytes[n] = buffer_[index_++];
            char16_t u[2];
            uint32_t size = decoder_->decode(u, 4, bytes, n + 1);
            // The low half of a pair is stored before the high half is returned, so one four-byte
            // sequence comes out over two calls.
            if (size == 4) low_ = true, lowUnit_ = u[1];
            if (size >= 2) return u[0];
        }
        // No unit after four bytes means all four are consumed and the end mark is returned. For
        // example, in "a\x80bcdef" under Shift_JIS the bytes \x80, b, c and d are taken, and the
        // next read starts at 'e'.
        return kEndOfText;
    }
    std::shared_ptr<IInputStream> stream_;
    std::shared_ptr<IDecoder> decoder_;
    // Bytes from the stream wait here; index_ is the next one to decode and filled_ the size of
    // the last refill.
    uint8_t buffer_[4096];
    uint32_t index_ = 0, filled_ = 0;
    // look_ marks a unit read past a CR that was not an LF. low_ marks the second half of a pair
    // still to be returned.
    bool look_ = false, low_ = false;
    char16_t lookUnit_ = 0, lowUnit_ = 0;
};

} // namespace

// Each case calls readAll twice. The first stops at the first end mark, whether from invalid
// bytes, a truncated sequence or the real end. The second gets what follows it, and readChar must
// then report the end. Example: "ab\xFF" "cdefg" in UTF-8 gives "ab", because \xFF c d e are
// consumed as a failed four-byte window, and then "fg".
TEST(StreamReader, ReadAllTable) {
    struct Case { int encoding; std::string bytes; std::u16string first; std::u16string second; };
    const Case cases[] = {
        {Encoding::SJIS, "\x82\xA0", u"\u3042", u""},
        {Encoding::SJIS, "ab\x82", u"ab", u""},                       // lone lead byte at the end
        {Encoding::SJIS, "\x87\x40\x81\xE0", u"\u2460\u2252", u""},
        {Encoding::SJIS, "a\x80" "bcdef", u"a", u"ef"},               // invalid byte and three more consumed
        {Encoding::UTF8, "\xEF\xBB\xBF" "a", u"\uFEFFa", u""},
        {Encoding::UTF8, "ab\xFF" "cdefg", u"ab", u"fg"},
        {Encoding::UTF8, "a\xF0\x9F\x98\x80" "b", u"a\U0001F600b", u""},  // one sequence, two units
        {Encoding::UTF8, "a\xF0\x9F\x98" "bcd", u"a", u"cd"},       // truncated pair: four bytes consumed
        {Encoding::UTF8, "a\xE3\x81", u"a", u""},                     // truncated at the end
        {Encoding::UTF8, "a\xEF\xBF\xBF" "b", u"a", u"b"},            // a real U+FFFF reads as the end
        {Encoding::UTF16, std::string("\0a\0b", 4), u"ab", u""},       // big-endian without a mark
        {Encoding::UTF16, std::string("\xFF\xFE" "a\0b\0", 6), u"ab", u""},
        {Encoding::UTF16, "\xFF\xFE", u"", u""},
        {Encoding::UTF16, std::string("\0a\xFF\xFE" "b\0", 6), u"ab", u""},  // a mark inside switches
        {Encoding::UTF16, std::string("\xFF\xFE\xFF\xFE" "a\0", 6), u"\uFEFFa", u""},
        {Encoding::UTF16LE, std::string("\xFF\xFE" "a\0b", 5), u"\uFEFFa", u""},  // odd last byte dropped
        {Encoding::UTF16BE, std::string("\xD8\x3D\xDE\x00", 4), u"\U0001F600", u""},
        {Encoding::SJIS, "a\r\nb\rc\n", u"a\nb\rc\n", u""},
        {Encoding::SJIS, "a\r\r\nb\r", u"a\r\nb\r", u""},
        {Encoding::UTF16LE, std::string("a\0\r\0\n\0", 6), u"a\n", u""},
        {Encoding::SJIS, repeat("a", 4095) + "\x82\xA0", std::u16string(4095, u'a') + u"\u3042", u""},
        {Encoding::SJIS, repeat("a", 4095) + "\r\n", std::u16string(4095, u'a') + u"\n", u""},
        {Encoding::UTF8, repeat("a", 4094) + "\xE3\x81\x82" "b", std::u16string(4094, u'a') + u"\u3042b", u""},
        {Encoding::UTF8, repeat("a", 4093) + "\xF0\x9F\x98\x80" "b", std::u16string(4093, u'a') + u"\U0001F600b", u""},
        {Encoding::UTF16LE, repeat(std::string("a\0", 2), 2047) + std::string("\x3D\xD8\x00\xDE", 4), std::u16string(2047, u'a') + u"\U0001F600", u""},
    };
    for (const auto& c : cases) {
        // The case index comes from pointer arithmetic on the array, so a failure names the row.
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        auto reader = readerOver(c.bytes, c.encoding);
        ASSERT_TRUE(reader);
        EXPECT_EQ(reader->readAll(), c.first);
        EXPECT_EQ(reader->readAll(), c.second);
        EXPECT_EQ(reader->readChar(), kEndOfText);
    }
}

// One text, encoded three ways, must read the same through readAll, readLines, a readChar loop and
// a mix of calls. Each supplementary character is two units, and each CR LF folds to one LF.
TEST(StreamReader, PairsReadAsTwoUnitsInEveryWay) {
    // "a😀b" CR LF "𠮷" CR LF, as the stream writer writes it.
    const std::u16string text = u"a\U0001F600b\n\U00020BB7\n";
    struct Case { int encoding; std::string bytes; };
    const Case cases[] = {
        {Encoding::UTF8, "a\xF0\x9F\x98\x80" "b\r\n\xF0\xA0\xAE\xB7\r\n"},
        {Encoding::UTF16LE, std::string("a\0\x3D\xD8\x00\xDE" "b\0\r\0\n\0\x42\xD8\xB7\xDF\r\0\n\0", 20)},
        {Encoding::UTF16, std::string("\xFE\xFF\0a\xD8\x3D\xDE\x00\0b\0\r\0\n\xD8\x42\xDF\xB7\0\r\0\n", 22)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.encoding);
        EXPECT_EQ(readerOver(c.bytes, c.encoding)->readAll(), text);
        // Two LFs give three lines; the last one is empty because the text ends right after an LF.
        EXPECT_EQ(readerOver(c.bytes, c.encoding)->readLines(),
                  (std::vector<std::u16string>{u"a\U0001F600b", u"\U00020BB7", u""}));

        auto chars = readerOver(c.bytes, c.encoding);
        std::u16string units;
        for (char16_t unit; (unit = chars->readChar()) != kEndOfText;) units.push_back(unit);
        EXPECT_EQ(units, text);

        // Reads that stop between the halves go on with the low one.
        auto mixed = readerOver(c.bytes, c.encoding);
        // read(2) stops between the halves of the first pair. readChar then gives the held low
        // half, and readLine consumes "b" and the folded CR LF. readChar returns the high half of
        // the second pair, the pending low half keeps the reader readable, and readLine returns
        // that low half alone.
        EXPECT_EQ(mixed->read(2), u"a\xD83D");
        EXPECT_EQ(mixed->readChar(), u'\xDE00');
        EXPECT_EQ(mixed->readLine(), u"b");
        EXPECT_EQ(mixed->readChar(), u'\xD842');
        EXPECT_TRUE(mixed->isReadable());
        EXPECT_EQ(mixed->readLine(), u"\xDFB7");
    }
}

// The UTF-8 decoder yields both halves of the pair from its four bytes. After the switch, the held
// low half still comes first, and the UTF-16LE decoder reads the remaining "A\0" as 'A'.
TEST(StreamReader, LowHalfHeldOverADecoderChangeAndDroppedAtClose) {
    auto reader = readerOver(std::string("\xF0\x9F\x98\x80" "A\0", 6), Encoding::UTF8);
    EXPECT_EQ(reader->readChar(), u'\xD83D');
    EXPECT_TRUE(reader->setDecoder(createDecoder(Encoding::UTF16LE)));
    EXPECT_EQ(reader->readAll(), u"\xDE00" "A");

    auto closed = readerOver("\xF0\x9F\x98\x80", Encoding::UTF8);
    EXPECT_EQ(closed->readChar(), u'\xD83D');
    // Closing discards the held low half: nothing stays readable and no unit comes out.
    closed->close();
    EXPECT_FALSE(closed->isReadable());
    EXPECT_EQ(closed->readChar(), kEndOfText);
}

// A lone CR stays inside the line, while CR LF and LF both end a line.
TEST(StreamReader, LinesSplitAtLfAndCrLfButNotAtALoneCr) {
    auto reader = readerOver("a\r\nb\rc\n", Encoding::SJIS);
    EXPECT_EQ(reader->readLine(), u"a");
    EXPECT_EQ(reader->readLine(), u"b\rc");
    EXPECT_TRUE(reader->isReadable());   // the last refill brought bytes
    EXPECT_EQ(reader->readLine(), u"");
    EXPECT_FALSE(reader->isReadable());

    struct Case { std::string bytes; std::vector<std::u16string> lines; };
    // A text ending in LF gives a final empty line, and an empty text gives no lines.
    const Case cases[] = {
        {"a\nb\n", {u"a", u"b", u""}},
        {"a\nb", {u"a", u"b"}},
        {"", {}},
        {"\n", {u"", u""}},
        {"a\r\n\r\nb", {u"a", u"", u"b"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(readerOver(c.bytes, Encoding::UTF8)->readLines(), c.lines);
    }
    auto counted = readerOver("a\nb\nc", Encoding::SJIS);
    // readLines(2) stops after two lines and leaves "c". read(5) returns fewer units when the text
    // runs out. At the end, readLines(2) gives an empty vector.
    EXPECT_EQ(counted->readLines(2), (std::vector<std::u16string>{u"a", u"b"}));
    EXPECT_EQ(counted->read(5), u"c");
    EXPECT_EQ(counted->readLines(2), std::vector<std::u16string>{});
}

TEST(StreamReader, ReadCountAndEndMark) {
    // read(2) counts a folded CR LF as a single unit, so the second call returns "c\n". After the
    // end, both read and readLine return empty strings.
    auto reader = readerOver("abc\r\nd", Encoding::SJIS);
    EXPECT_EQ(reader->read(2), u"ab");
    EXPECT_EQ(reader->read(2), u"c\n");
    EXPECT_EQ(reader->readChar(), u'd');
    EXPECT_EQ(reader->readChar(), kEndOfText);
    EXPECT_EQ(reader->read(3), u"");
    EXPECT_EQ(reader->readLine(), u"");
}

TEST(StreamReader, CloseEndsReading) {
    // One unit is read before close, so close ends a read that has already begun; every later read
    // is empty or the end mark.
    auto reader = readerOver("abc", Encoding::SJIS);
    EXPECT_EQ(reader->readChar(), u'a');
    reader->close();
    EXPECT_TRUE(reader->isClosed());
    EXPECT_FALSE(reader->isReadable());
    EXPECT_EQ(reader->readChar(), kEndOfText);
    EXPECT_EQ(reader->readAll(), u"");
    EXPECT_TRUE(reader->readLines().empty());
}

TEST(StreamReader, FactoriesRefuseEmptyHandlesAndReadMemory) {
    // A null stream or a null decoder makes both factories return an empty pointer.
    EXPECT_FALSE(createStreamReader(nullptr, createDecoder(Encoding::SJIS)));
    EXPECT_FALSE(createStreamReader(bytesStream("a"), nullptr));
    static const char text[] = "x\r\ny";
    // Size 4 stops before the array's terminating zero; the CR LF inside still folds.
    auto reader = createStreamReader(text, 4, createDecoder(Encoding::SJIS));
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->readAll(), u"x\ny");
    // A null pointer with size zero still gives a usable reader, and it reads nothing.
    auto empty = createStreamReader(nullptr, 0, createDecoder(Encoding::SJIS));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->readAll(), u"");
}

TEST(StreamReader, NewDecoderTakesOverAtTheNextUnreadByte) {
    // A rejected null decoder leaves Shift_JIS in place, so 'x' still decodes. The UTF-16LE
    // decoder then starts at the next unread byte, 'A'.
    auto reader = readerOver(std::string("xA\0B\0", 5), Encoding::SJIS);
    EXPECT_FALSE(reader->setDecoder(nullptr));
    EXPECT_EQ(reader->readChar(), u'x');
    auto le = createDecoder(Encoding::UTF16LE);
    EXPECT_TRUE(reader->setDecoder(le));
    EXPECT_EQ(reader->getDecoder(), le);
    EXPECT_EQ(reader->readAll(), u"AB");
}

TEST(StreamReader, SharedUtf16DecoderSwitchedElsewhereIsHonoured) {
    // The reader works with the decoder object itself. Decoding a little-endian mark through
    // getDecoder turns that shared decoder little-endian, so the remaining "\0B\0C" reads as 00 42
    // and 00 43, that is 0x4200 and 0x4300.
    auto reader = readerOver(std::string("\0A\0B\0C", 6), Encoding::UTF16);
    EXPECT_EQ(reader->readChar(), u'A');
    char16_t unit;
    reader->getDecoder()->decode(&unit, 2, "\xFF\xFE\0\0", 4);  // now little-endian
    EXPECT_EQ(reader->readAll(), u"\u4200\u4300");
}

// Drives the reader and ReferenceReader side by side over random texts and compares every result.
// A fixed seed keeps each run repeatable. Per step, op 0 is readLine. Op 2 is readAll one time in
// eight. Op 1 switches decoders on every third round. Everything else is readChar.
TEST(StreamReader, MatchesOneUnitDecodingOnRandomTexts) {
    // Pieces that exercise every rule: valid characters, line breaks, marks, invalid and
    // truncated sequences; texts span several buffers so pieces straddle refills.
    const std::vector<std::string> pieces[] = {
        {"a", "Z", "\r", "\n", "\r\n", "\x82\xA0", "\x87\x40", "\xB1", "\x82", "\x80", "\xFF", "\x81\x0A"},
        {"a", "\r", "\n", "\xE3\x81\x82", "\xC3\xA9", "\xF0\x9F\x98\x80", "\xEF\xBB\xBF", "\xEF\xBF\xBF", "\xE3", "\xFF",
         "\x80"},
        {std::string("\0a", 2), std::string("\0\r", 2), std::string("\0\n", 2), "\xFF\xFE", "\xFE\xFF",
         std::string("a\0", 2), std::string("\r\0", 2), std::string("\n\0", 2), "\x30\x42", "x"},
    };
    const int encodings[] = {Encoding::SJIS, Encoding::UTF8, Encoding::UTF16};
    std::mt19937 random(1234);
    for (int e = 0; e < 3; ++e) {
        for (int round = 0; round < 12; ++round) {
            SCOPED_TRACE(testing::Message() << "encoding " << encodings[e] << " round " << round);
            std::string bytes;
            // The size ranges from 1000 to 12999 bytes, and the last piece may overshoot it, so
            // texts span up to four 4096-byte blocks.
            size_t size = 1000 + random() % 12000;
            while (bytes.size() < size) bytes += pieces[e][random() % pieces[e].size()];
            auto fast = readerOver(bytes, encodings[e]);
            ReferenceReader slow(bytesStream(bytes), createDecoder(encodings[e]));
            for (int step = 0; step < 100000; ++step) {
                // Readability is compared before every operation, including just after the last
                // refill, where filled_ still counts.
                ASSERT_EQ(fast->isReadable(), slow.isReadable());
                int op = random() % 8;
                if (op == 0) {
                    auto line = fast->readLine();
                    ASSERT_EQ(line, slow.readLine());
                } else if (op == 2 && random() % 8 == 0) {
                    // readAll stops at an end mark, which invalid bytes put mid-text.
                    auto text = fast->readAll();
                    std::u16string expected;
                    for (char16_t c; (c = slow.readChar()) != kEndOfText;) expected.push_back(c);
                    ASSERT_EQ(text, expected);
                } else if (op == 1 && round % 3 == 0) {
                    // Switching decoders mid-text: both readers go on from the same byte.
                    int other = encodings[random() % 3];
                    fast->setDecoder(createDecoder(other));
                    slow.setDecoder(createDecoder(other));
                } else {
                    char16_t c = fast->readChar();
                    ASSERT_EQ(c, slow.readChar());
                    // An end mark alone does not stop the loop, because invalid bytes put end
                    // marks in mid-text. It stops only when both readers are also unreadable, or
                    // after 100000 steps.
                    if (c == kEndOfText && !fast->isReadable() && !slow.isReadable()) break;
                }
            }
            // Whatever is left reads the same as a whole.
            std::u16string rest;
            for (char16_t c; (c = slow.readChar()) != kEndOfText;) rest.push_back(c);
            // readAll stops at the first end mark, as the reference loop does, so both sides cover
            // the same span.
            EXPECT_EQ(fast->readAll(), rest);
        }
    }
}
