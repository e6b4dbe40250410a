// The native text form: literals and escapes, array and table constructors with their
// trailing commas, keys that have no text form, values that contain themselves, and depth.
#include "script/SuSerializer.h"

#include "UtilTestSupport.h"

#include "io/Unicode.h"

#include <gtest/gtest.h>

#include <string>

using namespace Quorvantis;

namespace {

class SuSerializerTest : public QvTest::BareMachine {
protected:
    // Writes the value of `expression` (evaluated in the root table after `statements`).
    SuSerializer::Result write(const std::string& expression, std::u16string& text,
                               const std::string& statements = "")
    {
        const std::u16string body = QvIO::utf8ToUtf16(statements + "\nreturn " + expression + ";");
        EXPECT_TRUE(Script::compileText(m_vm, body, u"test"));
        sq_pushroottable(m_vm);
        EXPECT_TRUE(SQ_SUCCEEDED(sq_call(m_vm, 1, SQTrue, SQTrue)));
        SuSerializer serializer;
        const SQInteger top = sq_gettop(m_vm);
        const SuSerializer::Result result = serializer.write(m_vm, -1);
        EXPECT_EQ(sq_gettop(m_vm), top);  // the stack is left as it was
        sq_settop(m_vm, 0);
        text = serializer.text();
        return result;
    }
    // The text as UTF-8, for the tables below; surrogates on their own are written as \u
    // escapes, so the conversion keeps every text these cases make.
    std::string text(const std::string& expression, const std::string& statements = "")
    {
        std::u16string out;
        EXPECT_EQ(write(expression, out, statements), SuSerializer::Result::Written) << expression;
        return QvIO::utf16ToUtf8(out);
    }
};

struct TextCase {
    const char* expression;
    const char* expected;
};

TEST_F(SuSerializerTest, WritesPrimitivesAndContainers)
{
    const TextCase cases[] = {
        {"null", "null"},
        {"true", "true"},
        {"false", "false"},
        {"-12", "-12"},
        {"-9223372036854775807 - 1", "-9223372036854775808"},
        {"2.5", "2.5"},
        {"3.0", "3"},                // no decimal point: reads back as an integer
        {"3.14159265", "3.14159"},   // six significant digits
        {"1e20", "1e+20"},
        {"0.000001", "1e-06"},
        {"\"plain\"", "\"plain\""},
        {"\"q\\\" n\\n b\\\\\"", "\"q\\\" n\\n b\\\\\""},
        // Other control characters as \xHH (\u00HH before a hex digit, which \x would take in);
        // surrogates, paired or not, as \uHHHH; every other character as it is.
        {"\"tab\\t cr\\r nul\\x00 del\\x7f\"", "\"tab\\x09 cr\\x0d nul\\x00 del\\x7f\""},
        {"\"\\u0001a \\u001fF9 \\x02g\"", "\"\\u0001a \\u001fF9 \\x02g\""},
        {"\"\\xff\\xc3 \\x80\\x9f \\ufffd\\ufeff\"", "\"\xC3\xBF\xC3\x83 \xC2\x80\xC2\x9F \xEF\xBF\xBD\xEF\xBB\xBF\""},
        // Text readers end at U+FFFF: it and U+FFFE are escaped too.
        {"\"\\ufffe\\uffff\"", "\"\\ufffe\\uffff\""},
        {"\"\\U0001F600\"", "\"\\ud83d\\ude00\""},
        {"\"\\ud800 high, \\udfff low, \\udc00\\ud800 reversed\"", "\"\\ud800 high, \\udfff low, \\udc00\\ud800 reversed\""},
        // The infinities as literals that read back as them.
        {"1e39", "1e999"},
        {"-1e39", "-1e999"},
        {"\"\xE6\x97\xA5\xE6\x9C\xAC\"", "\"\xE6\x97\xA5\xE6\x9C\xAC\""},
        {"[]", "[]"},
        {"[1, 2]", "[1,2,]"},
        {"[[1], [], \"a\"]", "[[1,],[],\"a\",]"},
        {"{}", "{}"},
        {"{x = 1}", "{\"x\":1,}"},
        {"{[3] = null}", "{[3]=null,}"},
        {"{[-4] = [true]}", "{[-4]=[true,],}"},
        {"{a = {b = {}}}", "{\"a\":{\"b\":{},},}"},
        {"{[\"a key\"] = 1}", "{\"a key\":1,}"},
        {"{[\"q\\\"b\\\\l\\n\"] = 1}", "{\"q\\\"b\\\\l\\n\":1,}"},  // keys are escaped as strings are
        // Types without a text form write nothing at all.
        {"print", ""},
        {"[print]", "[,]"},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(text(c.expression), c.expected) << c.expression;
}

TEST_F(SuSerializerTest, TextReadsBackAsAnEqualValue)
{
    const char* values[] = {
        "\"q\\\" n\\n b\\\\ t\\t\"",
        "[1, -2, 2.5, null, true, \"s\", [], {}]",
        "{x = 1, [7] = [\"a\", {y = null}], [\"with space\"] = false, [\"k\\\"\\x01\"] = 2}",
        "\"nul\\x00 units\\xff\\x80 \\u65e5 \\x01f \\ud800 \\udbff\\udfff \\udc00\"",
        "[1e39, -1e39]",
        "-9223372036854775807 - 1",
        "1.5e-7",
    };
    // Deep equality; a table's slots may come in another order once rebuilt.
    const std::string same =
        "local function same(a, b) {"
        "  if (typeof a != typeof b) return false;"
        "  if (typeof a == \"table\" || typeof a == \"array\") {"
        "    if (a.len() != b.len()) return false;"
        "    foreach (k, v in a) if (!(k in b) || !same(v, b[k])) return false;"
        "    return true;"
        "  }"
        "  return a == b;"
        "}";
    for (const char* value : values) {
        const std::string first = text(value);
        // Evaluated as an expression, the text gives an equal value.
        EXPECT_EQ(text("same(" + std::string(value) + ", (" + first + "))", same), "true") << value << " as " << first;
    }
}

TEST_F(SuSerializerTest, SharedValuesThatDoNotContainThemselvesAreWrittenTwice)
{
    EXPECT_EQ(text("[t, t]", "local t = {a = 1};"), "[{\"a\":1,},{\"a\":1,},]");
}

TEST_F(SuSerializerTest, RefusesKeysWithoutATextForm)
{
    const char* values[] = {
        "{[1.5] = 1}",
        "{[true] = 1}",
        "{[[]] = 1}",
        "[0, {inner = {[{}] = 2}}]",
    };
    for (const char* value : values) {
        std::u16string out;
        EXPECT_EQ(write(value, out), SuSerializer::Result::BadKey) << value;
    }
}

// No text reads back as NaN itself, so it is refused wherever it stands.
TEST_F(SuSerializerTest, RefusesNaN)
{
    for (const char* value : {"0.0 / 0.0", "[1, {x = -(0.0 / 0.0)}]"}) {
        std::u16string out;
        EXPECT_EQ(write(value, out), SuSerializer::Result::NotANumber) << value;
    }
}

TEST_F(SuSerializerTest, RefusesValuesThatContainThemselves)
{
    const struct {
        const char* statements;
        const char* expression;
    } cases[] = {
        {"local t = {}; t.self <- t;", "t"},
        {"local a = []; a.append(a);", "a"},
        {"local a = {}; local b = {a = a}; a.b <- b;", "[a]"},
        {"local a = [1]; local t = {list = [a]}; a.append(t);", "{root = t}"},
    };
    for (const auto& c : cases) {
        std::u16string out;
        EXPECT_EQ(write(c.expression, out, c.statements), SuSerializer::Result::ContainsItself)
            << c.statements;
    }
}

TEST_F(SuSerializerTest, DeepNestingNeedsNoNativeStack)
{
    const std::string deep = text("a", "local a = []; for (local i = 0; i < 100000; ++i) a = [a];");
    ASSERT_EQ(deep.size(), 2u + 100000u * 3u);
    EXPECT_EQ(deep.substr(0, 4), "[[[[");
    EXPECT_EQ(deep.substr(deep.size() - 4), ",],]");
}

} // namespace
