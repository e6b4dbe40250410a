// decodeScript: which encoding a script's bytes are read in, and where a text that fits
// neither breaks. Nothing may be cut silently.
#include "script/ScriptFile.h"

#include "io/Unicode.h"

#include <gtest/gtest.h>

using Quorvantis::Script::decodeScript;
using Status = Quorvantis::Script::ScriptSource::Status;
using namespace std::string_literals;

namespace {

// Encodes UTF-16 text to code page 932 bytes, giving Shift_JIS input for the decoder.
std::string sjis(const std::u16string& text)
{
    return QvIO::utf16ToCp932(text);
}

// Each case must decode with status Read; a leading byte-order mark is dropped, and CR LF becomes
// LF while a lone CR stays.
TEST(ScriptFile, DecodesByTheScriptRule)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::u16string text;
    };
    const Case cases[] = {
        {"ascii", "print(1);\n", u"print(1);\n"},
        {"empty", "", u""},
        {"utf8 comment and string", "// ← ★ –\nprint(\"é\");", u"// ← ★ –\nprint(\"é\");"},
        {"utf8 with a byte-order mark", "\xEF\xBB\xBFx <- \"★\";", u"x <- \"★\";"},
        {"ascii with a byte-order mark", "\xEF\xBB\xBFx <- 1;", u"x <- 1;"},
        {"utf8 outside the basic plane", "s <- \"😀\";", u"s <- \"😀\";"},
        {"shift_jis", sjis(u"// 日本語\nprint(\"ゲーム\");"), u"// 日本語\nprint(\"ゲーム\");"},
        {"half-width katakana", sjis(u"x <- \"ｱｲｳ\";"), u"x <- \"ｱｲｳ\";"},
        {"CR LF reads as LF", "a;\r\nb;\r\n\rc;", u"a;\nb;\n\rc;"},
    };
    for (const Case& c : cases) {
        const auto source = decodeScript(c.bytes);
        EXPECT_EQ(source.status, Status::Read) << c.name;
        EXPECT_EQ(source.text, c.text) << c.name;
    }
}

TEST(ScriptFile, TextThatFitsNeitherBreaksAtItsFirstBadByte)
{
    struct Case {
        const char* name;
        std::string bytes;
        uint32_t line;
        uint32_t column;
    };
    const Case cases[] = {
        {"byte never valid", "a;\nb <- \"\xFF\";", 2, 7},
        {"utf8 that breaks after its first characters", "// ★ ok\nx <- \"é\xE9t\xE9\";", 2, 8},
        {"shift_jis that breaks", sjis(u"// 日本\n\n  x;") + "\x81\x20", 3, 5},
        {"byte-order mark then Latin-1", "\xEF\xBB\xBF// caf\xE9\n", 1, 7},
        {"truncated sequence at the end", "// ★\n\xE2\x98", 2, 1},
        {"NUL byte", "a;\nb;\0c;"s, 2, 3},
        {"NUL byte in utf8", "// ★\0"s, 1, 5},
    };
    for (const Case& c : cases) {
        const auto source = decodeScript(c.bytes);
        EXPECT_EQ(source.status, Status::Undecodable) << c.name;
        EXPECT_EQ(source.line, c.line) << c.name;
        EXPECT_EQ(source.column, c.column) << c.name;
        // A failed decode returns no partial text.
        EXPECT_TRUE(source.text.empty()) << c.name;
    }
}

} // namespace
