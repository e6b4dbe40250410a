// The string library: format in both widths, strip, split, escape, startswith/endswith, and
// the regexp class as scripts see it.
#include "StdCases.h"

using namespace QvSqStdTest;

namespace {
// Chooses between the expectations for 16-bit and 8-bit SQChar builds.
constexpr bool kWide = sizeof(SQChar) == 2;
}

TEST(StdString, Format)
{
    StdVm vm;
    // A float given to %d is truncated, 1.9 to 1, and 1e30 and -1e30 both become the smallest
    // 64-bit integer; %u and %x show -1 as its 64-bit unsigned pattern. A width or precision of
    // two digits is accepted, so %.99f of 1.0 is "1." plus 99 digits, 101 characters, while 100 is
    // refused; length modifiers, * and %F are invalid.
    const ValueCase cases[] = {
        {"format(\"%s %d 0x%02X\", \"x\", 123, 10)", "x 123 0x0A"},
        {"format(\"%5d|%-5d|%05d|%+d|% d\", 42, 42, 42, 42, 42)", "   42|42   |00042|+42| 42"},
        {"format(\"%x %X %o %#x %i\", 255, 255, 8, 255, 5)", "ff FF 10 0xff 5"},
        {"format(\"%f %e %g %.3f %10.2f %E %G\", 1.5, 1.5, 1.5, 2, 3.14159, 1.0, 1.0)", "1.500000 1.500000e+00 1.5 2.000       3.14 1.000000E+00 1"},
        {"format(\"%d %.3d\", 1.9, 7)", "1 007"},
        {"format(\"%c%c|%-3c|\", 72, 105, 65)", "Hi|A  |"},
        {"format(\"%s|%10s|%-10s|%.2s|%05s|%.0s|\", \"abc\", \"abc\", \"abc\", \"abc\", \"ab\", \"cd\")", "abc|       abc|abc       |ab|   ab||"},
        {"format(\"%u %x\", -1, -1)", "18446744073709551615 ffffffffffffffff"},
        {"format(\"%d\", 9223372036854775807)", "9223372036854775807"},
        {"format(\"%d %d\", 1e30, -1e30)", "-9223372036854775808 -9223372036854775808"},
        {"format(\"100%% %s\", \"a%d\")", "100% a%d"},
        {"format(\"\")", ""},
        {"format(\"%99d\", 1).len()", "99"},
        {"format(\"%.99f\", 1.0).len()", "101"},
        {"format(\"a\\0b\").len()", "3"},
        {"format(\"%s\", \"日本\") == \"日本\"", "true"},
        {"format(\"%d\", \"x\")", "E:integer expected for the specified format"},
        {"format(\"%d\", true)", "E:integer expected for the specified format"},
        {"format(\"%f\", \"x\")", "E:float expected for the specified format"},
        {"format(\"%s\", 1)", "E:string expected for the specified format"},
        {"format(\"%s\", null)", "E:string expected for the specified format"},
        {"format(\"%d\")", "E:not enough paramters for the given format string"},
        {"format(\"%s %s\", \"a\")", "E:not enough paramters for the given format string"},
        {"format(\"abc%\")", "E:not enough paramters for the given format string"},
        {"format(\"%\", 1)", "E:invalid format"},
        {"format(\"%5\", 1)", "E:invalid format"},
        {"format(\"%ld\", 1)", "E:invalid format"},
        {"format(\"%*d\", 1, 2)", "E:invalid format"},
        {"format(\"%F\", 1.0)", "E:invalid format"},
        {"format(\"%5%\", 1)", "E:invalid format"},
        {"format(\"%100d\", 1)", "E:width format too long"},
        {"format(\"%123456789d\", 1)", "E:width format too long"},
        {"format(\"%.100f\", 1.0)", "E:precision format too long"},
        {"format(\"%--------------------5d\", 1)", "E:format too long"},
        {"format(1)", "E:parameter 1 has an invalid type 'integer' ; expected: 'string'"},
    };
    expectValues(vm, cases);
}

TEST(StdString, FormatCountsCharactersOfTheBuildWidth)
{
    StdVm vm;
    // "é" is two bytes in the 8-bit build and one unit in the 16-bit one.
    const ValueCase narrow[] = {{"format(\"[%3s][%.1s]\", \"é\", \"é\").len()", "8"}, {"format(\"%c\", 0x41)", "A"}};
    // In the 16-bit build é is one unit, so it gets two spaces of padding, and %c turns the single
    // code value 0x65e5 into 日.
    const ValueCase wide[] = {{"format(\"[%3s][%.1s]\", \"é\", \"é\")", "[  é][é]"}, {"format(\"%c\", 0x65e5)", "日"}};
    if (kWide)
        expectValues(vm, wide);
    else
        expectValues(vm, narrow);
}

TEST(StdString, StripSplitAndAffixes)
{
    StdVm vm;
    // Each character of the separators string separates on its own; adjacent separators and a
    // leading one give empty pieces but a trailing one adds none, so " a b " yields "", "a" and
    // "b". An empty subject gives no pieces, and the empty prefix matches.
    const ValueCase cases[] = {
        {"\"[\" + strip(\" \\t\\v\\f\\r a b \\n\") + \"]\"", "[a b]"},
        {"\"[\" + lstrip(\"  a \") + \"]\"", "[a ]"},
        {"\"[\" + rstrip(\" a  \") + \"]\"", "[ a]"},
        {"\"[\" + strip(\"\") + strip(\"   \") + \"]\"", "[]"},
        {"strip(1)", "E:parameter 1 has an invalid type 'integer' ; expected: 'string'"},
        {"split(\"1.2-3;4/5\", \".-/;\").len()", "5"},
        {"local a = split(\"a,,b\", \",\"); return a.len() + \":\" + a[0] + \"|\" + a[1] + \"|\" + a[2];", "3:a||b"},
        {"local a = split(\" a b \", \" \"); return a.len() + \":\" + a[0] + \"|\" + a[1] + \"|\" + a[2];", "3:|a|b"},
        {"split(\"\", \",\").len()", "0"},
        {"split(\"abc\", \"x\")[0]", "abc"},
        {"split(\"abc\", \"\")", "E:empty separators string"},
        {"startswith(\"abc\", \"ab\")", "true"},
        {"startswith(\"abc\", \"abcd\")", "false"},
        {"startswith(\"abc\", \"\")", "true"},
        {"endswith(\"abc\", \"bc\")", "true"},
        {"endswith(\"abc\", \"ab\")", "false"},
        {"endswith(\"a\", \"ba\")", "false"},
        {"startswith(1, \"a\")", "E:parameter 1 has an invalid type 'integer' ; expected: 'string'"},
    };
    expectValues(vm, cases);
}

TEST(StdString, Escape)
{
    StdVm vm;
    // The 16-bit build writes four digits only where two would be misread or cannot hold the code.
    const char* controls = "a\\\"b\\\\c\\x0a\\x09\\x01\\x7f\\'\\0z";
    const char* accent = kWide ? "\\xe9" : "\\xc3\\xa9";
    // The following "a" is itself a hex digit, so the 16-bit build writes \x0001 to keep it out of
    // the escape.
    const char* beforeHex = kWide ? "\\x0001a" : "\\x01a";
    const char* kanji = kWide ? "\\x65e5" : "\\xe6\\x97\\xa5";
    const ValueCase cases[] = {
        {"escape(\"a\\\"b\\\\c\\n\\t\\x01\\x7f'\\0z\")", controls},
        {"escape(\"é\")", accent},
        {"escape(\"\\x01\" + \"a\")", beforeHex},
        {"escape(\"日\")", kanji},
        {"escape(\"\")", ""},
        {"escape(\"plain text ~!\")", "plain text ~!"},
    };
    expectValues(vm, cases);
}

TEST(StdString, RegexpClass)
{
    StdVm vm;
    // The <- assignments create the globals ex and s that the later cases in this VM use; the @
    // verbatim string passes the backslashes to regexp unchanged.
    ASSERT_TRUE(vm.run("ex <- regexp(@\"(\\d+) ([a-zA-Z]+)(\\p)\"); s <- \"stuff 123 Test;\";").ok);
    // capture gives begin and end per group: the whole "123 Test;" at 6-15, then "123", "Test" and
    // ";", or null when nothing matches. search's second argument is a start offset: 7 skips "1
    // a." at 3 and finds "22 b!" at 8, and an offset past the end or a negative one yields null.
    // An unset group reads 0,0 here. Concatenation keeps b out of the \x escape, and the NUL does
    // not end the subject, so b is found at 3.
    const ValueCase cases[] = {
        {"local out = \"\"; foreach (i, m in ex.capture(s)) out += i + \":\" + s.slice(m.begin, m.end) + \";\"; return out;",
         "0:123 Test;;1:123;2:Test;3:;;"},
        {"local m = ex.search(s); return m.begin + \"-\" + m.end;", "6-15"},
        {"ex.match(\"123 Test;\")", "true"},
        {"ex.match(\"x123 Test;\")", "false"},
        {"ex.subexpcount()", "4"},
        {"ex.capture(\"nothing\")", "null"},
        {"ex.search(\"zz 1 a. 22 b!\", 7).begin", "8"},
        {"ex.search(s, 100)", "null"},
        {"ex.search(s, -1)", "null"},
        {"typeof ex", "regexp"},
        {"local r = regexp(\"a\"); r.constructor(\"b+\"); return r.search(\"abb\").begin;", "1"},
        {"local c = regexp(\"(a)|(b)\").capture(\"b\"); return c[1].begin + \",\" + c[1].end + \" \" + c[2].begin + \",\" + c[2].end;", "0,0 0,1"},
        {"regexp(\"b\").search(\"xa\\x00\" + \"b\").begin", "3"}, // \x takes four hex digits in the 16-bit build
        {"regexp(\"[z-a]\")", "E:invalid range"},
        {"regexp(1)", "E:parameter 1 has an invalid type 'integer' ; expected: 'string'"},
        {"regexp(\"a\").search(1)", "E:parameter 1 has an invalid type 'integer' ; expected: 'string'"},
    };
    expectValues(vm, cases);
}
