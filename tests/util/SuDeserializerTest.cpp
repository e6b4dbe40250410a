// Reading the text form back: everything the serializer writes (and wrote in earlier
// versions) gives the same value, anything else is refused at the character where it goes wrong,
// and nothing in the text is ever run.
#include "script/SuDeserializer.h"
#include "script/SuSerializer.h"

#include "UtilTestSupport.h"

#include "io/Unicode.h"

#include <gtest/gtest.h>

#include <string>

using namespace Quorvantis;

namespace {

class SuDeserializerTest : public QvTest::BareMachine {
protected:
    // The value read from a UTF-8 text, written again (as UTF-8); or "error at N".
    std::string reread(std::string_view text)
    {
        const SQInteger top = sq_gettop(m_vm);
        SuDeserializer deserializer;
        if (!deserializer.read(m_vm, QvIO::utf8ToUtf16(text))) {
            EXPECT_EQ(sq_gettop(m_vm), top);
            return "error at " + std::to_string(deserializer.errorOffset());
        }
        EXPECT_EQ(sq_gettop(m_vm), top + 1);
        SuSerializer serializer;
        serializer.write(m_vm, -1);
        sq_settop(m_vm, top);
        return QvIO::utf16ToUtf8(serializer.text());
    }
};

struct Case {
    std::string text;
    std::string expected;
};

TEST_F(SuDeserializerTest, ReadsWhatTheSerializerWrites)
{
    const Case cases[] = {
        {"null", "null"},
        {"true", "true"},
        {"false", "false"},
        {"-12", "-12"},
        {"-9223372036854775808", "-9223372036854775808"},
        {"2.5", "2.5"},
        {"1e+20", "1e+20"},
        {"1e-06", "1e-06"},
        {"1e999", "1e999"},
        {"-1e999", "-1e999"},
        {"1e-999", "0"},
        {"\"q\\\" n\\n b\\\\ \\x00\\xff\"", "\"q\\\" n\\n b\\\\ \\x00\xC3\xBF\""},  // \xff is U+00FF
        // \uHHHH is one 16-bit unit: a surrogate on its own stays one, a pair is a character.
        {"\"\\ud800 \\u00e9 \\uD83D\\uDE00 \\u0001f\"", "\"\\ud800 \xC3\xA9 \\ud83d\\ude00 \\u0001f\""},
        {"\"\xF0\x9F\x98\x80\"", "\"\\ud83d\\ude00\""},  // a pair as it is reads too
        {"\"\xE6\x97\xA5\"", "\"\xE6\x97\xA5\""},
        {"[]", "[]"},
        {"[1,2,]", "[1,2,]"},
        {"[[1,],[],\"a\",]", "[[1,],[],\"a\",]"},
        {"{}", "{}"},
        {"{\"x\":1,}", "{\"x\":1,}"},
        {"{[3]=null,}", "{[3]=null,}"},
        {"{\"k\\\"\":[true,],}", "{\"k\\\"\":[true,],}"},
        {"{[-4]={\"a\":{},},}", "{[-4]={\"a\":{},},}"},
        // Earlier versions wrote control bytes, NULs and the infinities as they were.
        {std::string("\"tab\t cr\r nul\0 end\"", 19), "\"tab\\x09 cr\\x0d nul\\x00 end\""},
        {"[inf,-inf,]", "[1e999,-1e999,]"},
        // Blanks between tokens and a missing last comma are harmless.
        {" [ 1 , { \"a\" : 2 } ] ", "[1,{\"a\":2,},]"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(reread(c.text), c.expected) << c.text;
    // NaN reads back as NaN, which has no text of its own.
    SuDeserializer deserializer;
    ASSERT_TRUE(deserializer.read(m_vm, u"-nan"));
    SQFloat f = 0;
    sq_getfloat(m_vm, -1, &f);
    EXPECT_NE(f, f);
    sq_poptop(m_vm);
}

TEST_F(SuDeserializerTest, RefusesEverythingElseWhereItGoesWrong)
{
    const Case cases[] = {
        {"", "error at 0"},
        {"   ", "error at 3"},
        {"nul", "error at 0"},
        {"system(\"ls\")", "error at 0"},
        {"[print,]", "error at 1"},
        {"[1,2", "error at 4"},
        {"[1 2]", "error at 3"},
        {"[1,,]", "error at 3"},
        {"[1,] x", "error at 5"},
        {"{x:1,}", "error at 1"},
        {"{\"x\"=1,}", "error at 4"},
        {"{[1.5]=1,}", "error at 2"},
        {"{[1]:1,}", "error at 4"},
        {"[1]]", "error at 3"},
        {"{\"a\":1]", "error at 6"},
        {"0x10", "error at 1"},
        {"1.5e", "error at 4"},
        {"+1", "error at 0"},
        {"99999999999999999999", "error at 0"},
        {"\"open", "error at 5"},
        {"\"bad \\q\"", "error at 5"},
        {"\"short \\x4\"", "error at 7"},
        {"\"\\x4", "error at 1"},
        {"\"\\u12\"", "error at 1"},
        {"\"\\u12g4\"", "error at 1"},
        {"(1)", "error at 0"},
        {"@\"verbatim\"", "error at 0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(reread(c.text), c.expected) << c.text;
}

TEST_F(SuDeserializerTest, DeepNestingNeedsNoNativeStack)
{
    const int depth = 100000;
    std::string written = std::string(depth, '[') + "]";
    for (int i = 1; i < depth; ++i)
        written += ",]";
    EXPECT_EQ(reread(std::string(depth, '[') + std::string(depth, ']')), written);
}

} // namespace
