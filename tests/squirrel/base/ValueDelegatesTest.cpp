// Default delegates of numbers, bools and strings: conversions, slicing, searching, case.
// Lengths and indices count bytes in 8-bit builds and UTF-16 units in 16-bit ones.
#include "ScriptRunner.h"

#include <gtest/gtest.h>

#include <string>

#include "squirrel.h"

using namespace QvSqBaseTest;

namespace {

// (-2.75).tointeger() gives -2, so the conversion cuts toward zero, and 66.9 gives "B" the same
// way; 1e30 and -1e30 both give the least 64-bit integer. tochar gives one character even for 300
// or -1, and weakref on a number or bool returns the value itself.
const ScriptCase k_numbers[] = {
    {"numbers.integer",
     R"nut(p((5).tofloat(), (5).tostring(), (5).tointeger(), (65).tochar(), (5).weakref(), typeof (5).tofloat());
p((300).tochar().len(), (-1).tochar().len());
)nut",
     R"out(5 5 5 A 5 float
1 1
)out"},
    {"numbers.float",
     R"nut(p((2.75).tointeger(), (-2.75).tointeger(), (2.5).tofloat(), (66.9).tochar(), (1.5).weakref(), (0.1).tostring());
p((1e30).tointeger(), (-1e30).tointeger());
)nut",
     R"out(2 -2 2.5 B 1.5 0.1
-9223372036854775808 -9223372036854775808
)out"},
    {"numbers.bool",
     R"nut(p(true.tofloat(), false.tointeger(), true.tostring(), true.tochar() == "\x01", false.weakref(), typeof true.tofloat());
)nut",
     R"out(1 0 true true false float
)out"},
};

// In slice, a start past the end reports "wrong indexes" before the start's range is checked, so
// [7, 6] reports it although 7 is past the length. Otherwise a start still negative after the
// length is added, or an end past the length, gives "slice out of range": [-7, 6] starts at -1. By
// default "12x".tointeger() gives 12 and "0x10" gives 0. "1e" gives 30 in base 16 but 1 in bases
// 13 and 14, where e is no digit.
const ScriptCase k_strings[] = {
    {"strings.basics",
     R"nut(local s = "Hello";
p(s.len(), "".len(), s.tostring(), s.tolower(), s.toupper(), s.toupper(1, 3), s.tolower(-2));
)nut",
     R"out(5 0 Hello hello HELLO HELlo Hello
)out"},
    {"strings.weakref",
     R"nut(local s = "abc";
p(typeof s.weakref(), s.weakref().ref());
)nut",
     R"out(weakref abc
)out"},
    {"strings.slice",
     R"nut(local s = "abcdef";
p(s.slice(2), s.slice(1, 3), s.slice(-2), s.slice(1, -1), s.slice(6).len(), s.slice(3, 3).len());
foreach (r in [[4, 2], [0, 7], [-7, 6], [7, 6], [-1, -3], [-8, -7]]) {
  try { s.slice(r[0], r[1]); } catch (e) p(e);
}
try { s.toupper(7); } catch (e) p(e);
)nut",
     R"out(cdef bc ef bcde 0 0
wrong indexes
slice out of range
slice out of range
wrong indexes
wrong indexes
slice out of range
wrong indexes
)out"},
    {"strings.find",
     R"nut(p("hello".find("l"), "hello".find("l", 3), "hello".find("lo"), "hello".find("") , "abcabc".find("c", 3));
p("hello".find("z") == null, "hello".find("l", 9) == null, "hello".find("h", -1) == null, "".find("") == null);
)nut",
     R"out(2 3 3 0 5
true true true true
)out"},
    {"strings.tointeger",
     R"nut(foreach (s in ["12", "-12", " 12", "12x", "12 ", "0x10", "99999999999999999999", "-99999999999999999999"]) p(s.tointeger());
p("ff".tointeger(16), "0x1f".tointeger(0), "z".tointeger(36), "10".tointeger(2), "12".tointeger(1), "12".tointeger(99), "12".tointeger(0));
foreach (s in ["", "x12", "+", "-", " "]) { try { s.tointeger(); } catch (e) p(e); }
)nut",
     R"out(12
-12
12
12
12
0
9223372036854775807
-9223372036854775808
255 31 35 2 0 0 12
cannot convert the string
cannot convert the string
cannot convert the string
cannot convert the string
cannot convert the string
)out"},
    {"strings.tofloat",
     R"nut(foreach (s in ["1.5", " 2.5", "-3", "1.5e", "1e3", "0x10", ".5", "1e400"]) p(s.tofloat());
foreach (s in ["", "abc", "inf", "nan", "-"]) { try { s.tofloat(); } catch (e) p(e); }
)nut",
     R"out(1.5
2.5
-3
1.5
1000
0
0.5
inf
cannot convert the string
cannot convert the string
cannot convert the string
cannot convert the string
cannot convert the string
)out"},
    {"strings.number_forms",
     R"nut(foreach (s in ["+4.25", "5.", "-1e400", "1e-400", "-0", "123456789012345678901234567890", "2e+2", "-.5e-1", "0x1.8p1", "inf.", " 1e5", "1.9", "-1.9", "1.5x", "5e"]) p(s, s.tofloat(), s.tointeger());
foreach (s in ["x1.5", "ff.8"]) { try { s.tointeger(16); } catch (e) p(s, e); }
p("1e".tointeger(16), "e".tointeger(16), "1e".tointeger(13), "1e".tointeger(14), "1.5".tointeger(16));
)nut",
     R"out(+4.25 4.25 4
5. 5 5
-1e400 -inf -9223372036854775808
1e-400 0 0
-0 0 0
123456789012345678901234567890 9.22337e+18 9223372036854775807
2e+2 200 200
-.5e-1 -0.05 0
0x1.8p1 3 3
inf. inf -9223372036854775808
 1e5 100000 100000
1.9 1.9 1
-1.9 -1.9 -1
1.5x 1.5 1
5e 5 5
x1.5 cannot convert the string
ff.8 cannot convert the string
30 14 1 1 1
)out"},
};

} // namespace

TEST(BaseValues, NumberDelegates)
{
    expectCases(k_numbers);
}

TEST(BaseValues, StringDelegates)
{
    expectCases(k_strings);
}

// The same snippet passes in both builds, counting in the build's own units; toupper leaves text
// without case unchanged.
TEST(BaseValues, StringLengthsCountCharacterUnits)
{
    if (!machineAvailable())
        GTEST_SKIP() << "the machine does not open a virtual machine yet";
    // Nine bytes of UTF-8, three UTF-16 units.
    const char* script = "local s = \"日本語\"; p(s.len(), s.slice(0, 1).len(), s.find(\"語\"), s.toupper() == s);";
    // find gives the third character's start, unit 2 here and byte 6 in 8-bit builds, while
    // slice(0, 1) keeps one unit either way: in UTF-8 that is a lone byte.
    if (sizeof(SQChar) == 2) {
        EXPECT_EQ(runScript(script), "3 1 2 true\n");
        EXPECT_EQ(runScript("p(\"日本語\".slice(1, 2));"), "本\n");
        // Checked only where one SQChar holds 0x65E5; collect writes it back out as the three
        // UTF-8 bytes of "日".
        EXPECT_EQ(runScript("p((0x65E5).tochar());"), "日\n");
    } else {
        EXPECT_EQ(runScript(script), "9 1 6 true\n");
        // Bytes 3 to 5 hold the second character, so slice(3, 6) prints it whole.
        EXPECT_EQ(runScript("p(\"日本語\".slice(3, 6));"), "本\n");
    }
}
