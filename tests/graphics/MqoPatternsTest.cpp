// The line patterns of the model reader: leftmost matches anywhere in a line, exactly the
// shapes of numbers they accept, and linear time on long hostile lines.
#include <gtest/gtest.h>

#include <string>

#include "graphics/MqoPatterns.h"

using namespace QvGraphics;

namespace {

// The captures of the first match, joined by '|'; "-" when there is none.
std::string find(const char16_t* line, const char* pattern) {
    Mqo::Captures c;
    if (!Mqo::search(line, pattern, c)) return "-";
    std::string out;
    for (int i = 0; i < c.count; ++i) {
        if (i) out += '|';
        for (char16_t ch : c.at[std::size_t(i)]) out += char(ch);
    }
    return out;
}

} // namespace

TEST(MqoPatterns, FindTheLeftmostMatchOfEachShape) {
    struct Case {
        const char16_t* line;
        const char* pattern;
        const char* captures;
    } cases[] = {
        {u"\t\t1.000 2.000 3.000", "%s %s %s", "1.000|2.000|3.000"},
        {u"-1.5 --2.5 3.5", "%s %s %s", "-1.5|--2.5|3.5"},
        {u"-100 100 1.5", "%s %s %s", "-100|100|1.5"},    // whole numbers need no fraction
        {u"1.2.3 4.5 6.7", "%s %s %s", "2.3|4.5|6.7"},    // a match may start inside a number
        {u"1. 2.0 3.0", "%s %s %s", "-"},                 // a point needs digits after it
        {u"5-6.0 7.0 8.0", "%s %s %s", "-6.0|7.0|8.0"},
        {u"1.0  2.0 3.0", "%s %s %s", "-"},               // exactly one space between
        {u"col(1.000 0.500 0.000 1.000) dif(0.800)", "dif(%f)", "0.800"},
        {u"dif(-0.5) dif(0.5)", "dif(%f)", "0.5"},        // unsigned only
        {u"UV(0 0 1 0 1 1)", "UV(%f %f %f %f %f %f)", "0|0|1|0|1|1"},
        {u"4 V(0 1 2 3) M(1)", "V(%d %d %d)", "-"},
        {u"4 V(0 1 2 3) M(1)", "V(%d %d %d %d)", "0|1|2|3"},
        {u"3 V(0 1 2) UV(0.0 0.0 1.0 0.0 1.0 1.0)", "V(%d %d %d)", "0|1|2"},
        {u"tex(\"a b.png\") tex(\"c.png\")", "tex(\"%q\")", "a b.png"},
        {u"tex(\"open", "tex(\"%q\")", "-"},
        {u"Material 12 {", "Material %d", "12"},
        {u"MaterialEx2 {", "Material %d", "-"},
        {u"\tfacet 59.5", "face %d", "-"},
        {u"\tBVertex 8 {", "vertex %d", "-"},
    };
    for (const auto& c : cases) {
        std::string line;
        for (const char16_t* p = c.line; *p; ++p) line += char(*p);
        EXPECT_EQ(find(c.line, c.pattern), c.captures) << line << " / " << c.pattern;
    }
}

TEST(MqoPatterns, ConvertNumbersOrRefuseThem) {
    float f = 0;
    EXPECT_TRUE(Mqo::toFloat(u"-2.500", f));
    EXPECT_FLOAT_EQ(f, -2.5f);
    EXPECT_FALSE(Mqo::toFloat(u"--2.5", f));
    EXPECT_FALSE(Mqo::toFloat(std::u16string(60, u'9') + u".0", f)); // beyond the float range
    EXPECT_EQ(Mqo::toCount(u"42"), 42u);
    EXPECT_EQ(Mqo::toCount(u"99999999999999999999"), UINT32_MAX);
}

TEST(MqoPatterns, LongLinesTakeLinearTime) {
    // Quadratic scanning of these would take minutes; linear scanning takes milliseconds.
    const std::u16string digits(1 << 20, u'7');
    const std::u16string numbers = [] {
        std::u16string s;
        for (int i = 0; i < 200000; ++i) s += u"1.5 ";
        return s + u"x";
    }();
    const std::u16string opens = [] {
        std::u16string s;
        for (int i = 0; i < 200000; ++i) s += u"V(1 ";
        return s;
    }();
    Mqo::Captures c;
    EXPECT_FALSE(Mqo::search(digits, "%s %s %s", c));
    EXPECT_TRUE(Mqo::search(numbers, "%s %s %s", c));
    EXPECT_FALSE(Mqo::search(opens, "V(%d %d %d)", c));
    EXPECT_FALSE(Mqo::search(digits + u"-", "%s %s %s", c));
}
