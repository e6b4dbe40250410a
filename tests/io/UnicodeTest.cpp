#include "io/Unicode.h"

#include <gtest/gtest.h>

using namespace QvIO;

TEST(Unicode, Utf8RoundTripsAllPlanes) {
    std::u16string text = u"a\u00e9\u3042\U0001F600z";
    EXPECT_EQ(utf8ToUtf16(utf16ToUtf8(text)), text);
    EXPECT_EQ(utf16ToUtf8(u"\u3042"), "\xE3\x81\x82");
}

TEST(Unicode, BrokenInputBecomesReplacement) {
    struct Case { std::string bytes; std::u16string expected; };
    const Case cases[] = {
        {"\xE3\x81", u"\uFFFD"},            // truncated at the end
        {"\xC0\xAF", u"\uFFFD"},            // overlong
        {"\xED\xA0\x80", u"\uFFFD"},        // encoded surrogate
        {"a\xFF" "b", u"a\uFFFD" "b"},      // byte that never starts a sequence
    };
    for (const auto& c : cases) EXPECT_EQ(utf8ToUtf16(c.bytes), c.expected);
    // A lone surrogate never yields invalid UTF-8.
    EXPECT_EQ(utf16ToUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
}

TEST(Unicode, Cp932IncludesNecAndIbmExtensions) {
    // Circled digit one (NEC row 13), U+2252 and an IBM extension kanji.
    EXPECT_EQ(cp932ToUtf16("\x87\x40"), u"\u2460");
    EXPECT_EQ(utf16ToCp932(u"\u2460"), "\x87\x40");
    EXPECT_EQ(utf16ToCp932(u"\u2252"), "\x81\xE0");
    EXPECT_EQ(cp932ToUtf16("\x93\xfa\x96\x7b"), u"\u65e5\u672c");
    EXPECT_EQ(utf16ToCp932(u"x\U0001F600y"), "x??y");
    EXPECT_EQ(cp932ToUtf16("a\x81"), u"a\uFFFD");
}
