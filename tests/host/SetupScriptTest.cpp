// readSetup: the eight keys, their defaults and conversions, and the failures that leave the
// configuration untouched.
#include "host/SetupScript.h"

#include "HostTestSupport.h"
#include "host/HostState.h"

#include <gtest/gtest.h>

using Quorvantis::SetupConfig;

namespace {

// A setup script and the whole configuration it should produce; fields a case does not set stay at
// SetupConfig's defaults.
struct SetupCase {
    const char* name;
    const char* script;
    SetupConfig expected;
};

void PrintTo(const SetupCase& c, std::ostream* os)
{
    *os << c.name;
}

// Starts from a default SetupConfig and applies change, so each case states only what differs. The
// capture-less lambdas convert to this plain function pointer.
SetupConfig with(void (*change)(SetupConfig&))
{
    SetupConfig config;
    change(config);
    return config;
}

// The cases expect these conversions. Sizes keep only 16 bits: 70000 − 65536 = 4464, and −1 gives
// 65535. Floats are truncated toward zero, so 800.9 gives 800 and −0.5 gives 0. A float too large,
// like 1e30, keeps the default, as does a value of the wrong type. Non-string list elements are
// dropped.
const SetupCase setupCases[] = {
    {"Empty", "", SetupConfig{}},
    {"OnlyComments", "// nothing here\n/* still nothing */", SetupConfig{}},
    {"AllKeys",
     "ID <- \"game\"; title = \"My game\"; width = 800; height = 600; single = true; debug = true;"
     "scripts = [\"a.nut\", \"lib/b.nut\"]; plugins = [\"p.so\"];",
     with([](SetupConfig& c) {
         c.id = u"game";
         c.title = u"My game";
         c.width = 800;
         c.height = 600;
         c.single = true;
         c.debug = true;
         c.scripts = {u"a.nut", u"lib/b.nut"};
         c.plugins = {u"p.so"};
     })},
    {"FloatWidthIsTruncated", "width = 800.9; height = -0.5;", with([](SetupConfig& c) { c.width = 800; c.height = 0; })},
    {"SizesWrapToSixteenBits", "width = 70000; height = -1;", with([](SetupConfig& c) { c.width = 4464; c.height = 65535; })},
    {"HugeFloatKeepsDefault", "width = 1e30; height = 3.0e38 * 10;", SetupConfig{}},
    {"TitleTakesTextForm", "title = 5; ID = true;", with([](SetupConfig& c) { c.title = u"5"; c.id = u"true"; })},
    {"NonStringListElementsSkipped", "scripts = [\"a.nut\", 3, \"b.nut\", null];",
     with([](SetupConfig& c) { c.scripts = {u"a.nut", u"b.nut"}; })},
    {"ListMustBeAnArray", "plugins = \"p.so\"; scripts = {a = \"a.nut\"};", SetupConfig{}},
    {"FlagsMustBeBools", "single = 1; debug = \"yes\";", SetupConfig{}},
    {"SizeOfWrongTypeKeepsDefault", "width = \"800\"; height = null;", SetupConfig{}},
    {"DeletedKeysKeepDefaults", "delete width; delete title; delete scripts;", SetupConfig{}},
    {"OtherSlotsIgnored", "function f() { return 320; } width = f(); extra <- 1;",
     with([](SetupConfig& c) { c.width = 320; })},
    // setup.nut is Shift_JIS: "ゲーム".
    {"ShiftJisTitle", "title = \"\x83\x51\x81\x5b\x83\x80\";", with([](SetupConfig& c) { c.title = u"ゲーム"; })},
};

class SetupScriptCase : public ::testing::TestWithParam<SetupCase> {};

TEST_P(SetupScriptCase, ReadsKeys)
{
    QvTest::CurrentProgramDir dir;
    dir.write("setup.nut", GetParam().script);
    SetupConfig config;
    // readSetup must succeed for every case; the eight fields are then compared one by one.
    ASSERT_TRUE(Quorvantis::readSetup(config));
    const SetupConfig& expected = GetParam().expected;
    EXPECT_EQ(config.id, expected.id);
    EXPECT_EQ(config.title, expected.title);
    EXPECT_EQ(config.width, expected.width);
    EXPECT_EQ(config.height, expected.height);
    EXPECT_EQ(config.single, expected.single);
    EXPECT_EQ(config.debug, expected.debug);
    EXPECT_EQ(config.scripts, expected.scripts);
    EXPECT_EQ(config.plugins, expected.plugins);
}

INSTANTIATE_TEST_SUITE_P(SetupScript, SetupScriptCase, ::testing::ValuesIn(setupCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SetupScript, ListsAreAppended)
{
    QvTest::CurrentProgramDir dir;
    dir.write("setup.nut", "scripts = [\"b.nut\"];");
    SetupConfig config;
    // scripts already holds a.nut before reading and ends as a.nut then b.nut, so a list read from
    // setup.nut is appended, not replacing what was there.
    config.scripts = {u"a.nut"};
    ASSERT_TRUE(Quorvantis::readSetup(config));
    EXPECT_EQ(config.scripts, (std::vector<std::u16string>{u"a.nut", u"b.nut"}));
}

TEST(SetupScript, FailuresKeepTheConfigurationAndWriteNoReport)
{
    struct Failure {
        const char* script; // null: no setup.nut
        const char* why;    // what start-up says
    };
    const Failure failing[] = {
        {nullptr, ""},
        {"width = ;", "setup.nut line 1: expression expected"},
        {"width = 800;\nthrow \"stop\";", "setup.nut line 2: stop"},
        {"width = 800; Graphics.getScreenCanvas();", "setup.nut line 1: the index 'Graphics' does not exist"},
        {"throw null;", "setup.nut line 1: (no message)"},
    };
    // Each failure must return false, overwrite why with the expected message, leave width at its
    // default of 640 and write no error.txt.
    for (const Failure& f : failing) {
        QvTest::CurrentProgramDir dir;
        if (f.script)
            dir.write("setup.nut", f.script);
        SetupConfig config;
        // Starting from "stale" shows that why is overwritten even when the expected message is
        // empty, as for a missing setup.nut.
        std::string why = "stale";
        EXPECT_FALSE(Quorvantis::readSetup(config, &why)) << (f.script ? f.script : "(missing)");
        EXPECT_EQ(why, f.why);
        EXPECT_EQ(config.width, 640);
        EXPECT_FALSE(dir.exists("error.txt"));
    }
}

TEST(SetupScript, MachineIsClosedAfterwards)
{
    QvTest::CurrentProgramDir dir;
    dir.write("setup.nut", "");
    SetupConfig config;
    ASSERT_TRUE(Quorvantis::readSetup(config));
    // No machine is left current after readSetup returns.
    EXPECT_EQ(Quorvantis::getCurrentVM(), nullptr);
}

} // namespace
