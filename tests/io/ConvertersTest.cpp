// The converters one call at a time, their failure rules, and the encoding-number factories.
#include "io/Encoding.h"
#include "io/ShiftJisDecoder.h"
#include "io/ShiftJisEncoder.h"
#include "io/TextFactory.h"
#include "io/Utf16Decoder.h"
#include "io/Utf16Encoder.h"
#include "io/Utf8Decoder.h"
#include "io/Utf8Encoder.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace QvIO;

namespace {

// Marks a case whose call must fail.
constexpr const char* kFail = nullptr;

// Decodes into a destination of capacity bytes; the result and the units written.
std::pair<uint32_t, std::u16string> decodeWith(IDecoder& d, const std::string& bytes, uint32_t capacity) {
    // The buffer holds capacity/2 units plus one spare, filled with '#'. The result keeps n/2
    // units, because n counts bytes: a return of 4 gives two char16_t. An odd capacity such as 3
    // leaves room for one unit.
    std::vector<char16_t> out(capacity / 2 + 1, u'#');
    uint32_t n = d.decode(out.data(), capacity, bytes.data(), static_cast<uint32_t>(bytes.size()));
    return {n, std::u16string(out.data(), n / 2)};
}

// Capacity and the returned n are byte counts, and the text's size is passed as its units times
// two. The result is cut to the n bytes reported.
std::pair<uint32_t, std::string> encodeWith(IEncoder& e, const std::u16string& text, uint32_t capacity) {
    std::string out(capacity + 1, '#');
    uint32_t n = e.encode(out.data(), capacity, text.data(), static_cast<uint32_t>(text.size() * 2));
    return {n, out.substr(0, n)};
}

} // namespace

// Each case gives an encoding, source bytes, destination capacity in bytes, and the expected text
// or nullptr when the whole call must return 0. Per the cases, a bad or truncated sequence
// anywhere fails the whole call rather than returning a prefix. UTF-16 input with an odd byte
// count loses only its last byte.
TEST(Converters, DecodeTable) {
    struct Case { int encoding; std::string bytes; uint32_t capacity; const char16_t* expected; };
    const Case cases[] = {
        {Encoding::SJIS, "\x82\xA0", 2, u"\u3042"},
        {Encoding::SJIS, "A\xB1", 4, u"A\uFF71"},              // half-width katakana
        {Encoding::SJIS, "\x87\x40\x81\xE0", 4, u"\u2460\u2252"}, // NEC row 13 and U+2252
        {Encoding::SJIS, "\xFA\x40\xED\x40", 4, u"\u2170\u7E8A"}, // IBM and NEC-selected IBM rows
        {Encoding::SJIS, "\x82", 2, nullptr},                   // lone lead byte
        {Encoding::SJIS, "A\x82", 4, nullptr},                  // incomplete at the end fails the whole call
        {Encoding::SJIS, "\x82\x0A", 2, nullptr},               // invalid trail byte
        {Encoding::SJIS, "\x80", 2, nullptr},
        {Encoding::SJIS, "AB", 2, nullptr},                     // does not fit
        {Encoding::UTF8, "\xEF\xBB\xBF" "a", 4, u"\uFEFF" "a"},  // no mark handling
        {Encoding::UTF8, "\xE3\x81\x82", 2, u"\u3042"},
        {Encoding::UTF8, "\xF0\x9F\x98\x80", 4, u"\U0001F600"},
        {Encoding::UTF8, "\xF0\x9F\x98\x80", 2, nullptr},       // two units into room for one
        {Encoding::UTF8, "\xE3\x81", 2, nullptr},
        {Encoding::UTF8, "\xC0\xAF", 2, nullptr},               // overlong
        {Encoding::UTF8, "\xED\xA0\x80", 2, nullptr},           // encoded surrogate
        {Encoding::UTF8, "a\xFF", 4, nullptr},
        {Encoding::UTF16LE, std::string("A\0B\0", 4), 4, u"AB"},
        {Encoding::UTF16LE, std::string("A\0B", 3), 8, u"A"},    // last odd byte dropped
        {Encoding::UTF16LE, std::string("A\0B\0", 4), 3, u"A"},  // min of both sizes, rounded down
        {Encoding::UTF16LE, "A", 2, nullptr},
        {Encoding::UTF16BE, std::string("\0A\x30\x42", 4), 4, u"A\u3042"},
        {Encoding::UTF16BE, std::string("\xD8\x3D\xDE\x00", 4), 4, u"\U0001F600"},
        {Encoding::UTF16, std::string("\0A", 2), 2, u"A"},        // big-endian without a mark
        {Encoding::UTF16, std::string("\xFF\xFE" "A\0", 4), 2, u"A"},
        {Encoding::UTF16, std::string("\xFE\xFF\0A", 4), 2, u"A"},
        {Encoding::UTF16, "\xFF\xFE", 2, nullptr},
        {Encoding::UTF16, "\xFF", 2, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "encoding " << c.encoding << " bytes " << testing::PrintToString(c.bytes));
        auto decoder = createDecoder(c.encoding);
        ASSERT_TRUE(decoder);
        auto [n, text] = decodeWith(*decoder, c.bytes, c.capacity);
        // A failure is checked only by the zero return, not by what the destination holds. On
        // success the byte count must also be even.
        if (!c.expected) {
            EXPECT_EQ(n, 0u);
        } else {
            EXPECT_EQ(text, std::u16string(c.expected));
            EXPECT_EQ(n % 2, 0u);
        }
    }
}

TEST(Converters, EncodeTable) {
    // expectedSize is kept apart because the expected bytes can contain zero bytes, where a plain
    // C string would end.
    struct Case { int encoding; std::u16string text; uint32_t capacity; const char* expected; size_t expectedSize; };
    // Per the cases, characters without a Shift JIS form become one '?' per unit. A lone surrogate
    // is still written in UTF-8 as three bytes. A capacity that is too small fails Shift JIS and
    // UTF-8 with 0, but UTF16BE with capacity 3 writes the one unit that fits.
    const Case cases[] = {
        {Encoding::SJIS, u"x\u3042", 4, "x\x82\xA0", 3},
        {Encoding::SJIS, u"\u2460\u2252", 4, "\x87\x40\x81\xE0", 4},
        {Encoding::SJIS, u"\u00E9", 4, "?", 1},                       // no code page 932 form
        {Encoding::SJIS, u"\U0001F600", 4, "??", 2},                  // each half has none
        {Encoding::SJIS, std::u16string(1, char16_t(0xDC00)), 4, "?", 1},
        {Encoding::SJIS, u"\u3042", 1, kFail, 0},                     // does not fit
        {Encoding::UTF8, u"\u3042", 4, "\xE3\x81\x82", 3},
        {Encoding::UTF8, u"\U0001F600", 4, "\xF0\x9F\x98\x80", 4},
        {Encoding::UTF8, std::u16string(1, char16_t(0xD83D)), 4, "\xEF\xBF\xBD", 3},
        {Encoding::UTF8, u"\uFEFF", 4, "\xEF\xBB\xBF", 3},
        {Encoding::UTF8, u"\u3042", 2, kFail, 0},
        {Encoding::UTF16, u"x", 4, "\0x", 2},                         // big-endian, no mark
        {Encoding::UTF16LE, u"x\u3042", 4, "x\0\x42\x30", 4},
        {Encoding::UTF16BE, u"x\u3042", 3, "\0x", 2},
    };
    for (const auto& c : cases) {
        // The case index is taken from the element's address, since several cases share one
        // encoding.
        SCOPED_TRACE(testing::Message() << "encoding " << c.encoding << " case " << (&c - cases));
        auto encoder = createEncoder(c.encoding);
        ASSERT_TRUE(encoder);
        auto [n, bytes] = encodeWith(*encoder, c.text, c.capacity);
        if (!c.expected) EXPECT_EQ(n, 0u);
        else EXPECT_EQ(bytes, std::string(c.expected, c.expectedSize));
    }
}

// For every named encoding, each of the four arguments in turn is made null or zero while the
// others stay valid. Every such call must return 0.
TEST(Converters, NullPointersAndZeroSizesGiveZero) {
    char16_t unit = u'a';
    uint8_t bytes[4] = {'a', 0, 0, 0};
    for (const auto& entry : Encoding::kEncodingNames) {
        SCOPED_TRACE(entry.name);
        auto d = createDecoder(entry.value);
        auto e = createEncoder(entry.value);
        EXPECT_EQ(d->decode(nullptr, 4, bytes, 2), 0u);
        EXPECT_EQ(d->decode(&unit, 2, nullptr, 2), 0u);
        EXPECT_EQ(d->decode(&unit, 0, bytes, 2), 0u);
        EXPECT_EQ(d->decode(&unit, 2, bytes, 0), 0u);
        EXPECT_EQ(e->encode(nullptr, 4, &unit, 2), 0u);
        EXPECT_EQ(e->encode(bytes, 4, nullptr, 2), 0u);
        EXPECT_EQ(e->encode(bytes, 0, &unit, 2), 0u);
        EXPECT_EQ(e->encode(bytes, 4, &unit, 0), 0u);
    }
}

// Utf16Decoder keeps its byte order from one call to the next and reads big-endian before any
// mark, so '\0A' gives A. A mark changes the order only in a call that succeeds.
TEST(Converters, Utf16DecoderKeepsTheByteOrderOfTheLastMark) {
    Utf16Decoder d;
    char16_t out[2] = {};
    EXPECT_EQ(d.decode(out, 2, "\xFF\xFE", 2), 0u);   // too short: nothing switches
    EXPECT_EQ(d.decode(out, 2, std::string("\0A", 2).data(), 2), 2u);
    EXPECT_EQ(out[0], u'A');
    EXPECT_EQ(d.decode(out, 2, std::string("\xFF\xFE" "B\0", 4).data(), 4), 2u);
    EXPECT_EQ(out[0], u'B');
    EXPECT_EQ(d.decode(out, 2, std::string("C\0", 2).data(), 2), 2u);
    EXPECT_EQ(out[0], u'C');                            // little-endian persists
    EXPECT_EQ(d.decode(out, 2, std::string("\xFE\xFF\0D", 4).data(), 4), 2u);
    EXPECT_EQ(out[0], u'D');
    // A call that fails for want of a destination does not switch.
    EXPECT_EQ(d.decode(nullptr, 2, std::string("\xFF\xFE" "E\0", 4).data(), 4), 0u);
    EXPECT_EQ(d.decode(out, 2, std::string("\0F", 2).data(), 2), 2u);
    EXPECT_EQ(out[0], u'F');
}

// Covers all 65536 byte pairs. prefix is the shortest input, one byte or two, that one-unit
// decoding accepts. decodeUnits over both bytes must then give the same first unit, and unitBytes
// must report prefix for one unit and consumed for all units decoded. Where neither length
// decodes, decodeUnits must return 0.
TEST(Converters, ShiftJisBatchMatchesOneUnitDecodingForEveryPair) {
    // The stream reader's bulk path must agree with one-unit decoding on every byte pair.
    ShiftJisDecoder d;
    for (int a = 0; a < 256; ++a) {
        for (int b = 0; b < 256; ++b) {
            const uint8_t bytes[2] = {uint8_t(a), uint8_t(b)};
            char16_t unit = 0;
            uint32_t prefix = 0;
            // One byte is tried before two, so a pair whose first byte decodes alone records
            // prefix 1.
            for (uint32_t n = 1; n <= 2 && prefix == 0; ++n)
                if (d.decode(&unit, 2, bytes, n) == 2) prefix = n;
            char16_t units[2];
            uint32_t consumed = 0;
            uint32_t count = d.decodeUnits(units, 2, bytes, 2, consumed);
            if (prefix == 0) {
                ASSERT_EQ(count, 0u) << a << " " << b;
            } else {
                ASSERT_GE(count, 1u) << a << " " << b;
                ASSERT_EQ(units[0], unit) << a << " " << b;
                ASSERT_EQ(d.unitBytes(bytes, 2, 1), prefix) << a << " " << b;
                ASSERT_EQ(d.unitBytes(bytes, 2, count), consumed) << a << " " << b;
            }
        }
    }
}

// Per the checks, plain UTF16 gets the mark-reading Utf16Decoder but the big-endian encoder. The
// values 0, 6 and -1 give null from both factories.
TEST(Converters, FactoriesFollowTheEncodingNumbers) {
    EXPECT_TRUE(std::dynamic_pointer_cast<ShiftJisDecoder>(createDecoder(Encoding::SHIFTJIS)));
    EXPECT_TRUE(std::dynamic_pointer_cast<Utf8Decoder>(createDecoder(Encoding::UTF8)));
    EXPECT_TRUE(std::dynamic_pointer_cast<Utf16Decoder>(createDecoder(Encoding::UTF16)));
    EXPECT_TRUE(std::dynamic_pointer_cast<Utf16DecoderLE>(createDecoder(Encoding::UTF16LE)));
    EXPECT_TRUE(std::dynamic_pointer_cast<Utf16DecoderBE>(createDecoder(Encoding::UTF16BE)));
    EXPECT_TRUE(std::dynamic_pointer_cast<ShiftJisEncoder>(createEncoder(Encoding::SJIS)));
    EXPECT_TRUE(std::dynamic_pointer_cast<Utf8Encoder>(createEncoder(Encoding::UTF8)));
    EXPECT_TRUE(std::dynamic_pointer_cast<Utf16EncoderBE>(createEncoder(Encoding::UTF16)));
    EXPECT_TRUE(std::dynamic_pointer_cast<Utf16EncoderLE>(createEncoder(Encoding::UTF16LE)));
    EXPECT_TRUE(std::dynamic_pointer_cast<Utf16EncoderBE>(createEncoder(Encoding::UTF16BE)));
    for (int other : {0, 6, -1}) {
        EXPECT_FALSE(createDecoder(other));
        EXPECT_FALSE(createEncoder(other));
    }
    // Each decoder reads what the matching encoder writes.
    for (const auto& entry : Encoding::kEncodingNames) {
        SCOPED_TRACE(entry.name);
        std::u16string text = u"a\u3042\u2460";
        auto [n, bytes] = encodeWith(*createEncoder(entry.value), text, 16);
        auto [m, back] = decodeWith(*createDecoder(entry.value), bytes, 16);
        EXPECT_EQ(back, text);
    }
}
