// Command-line forms: the program root, --help and --version, and the script's cmdline, with
// options read and with every argument taken as the program's own.
#include "host/CommandLine.h"

#include <gtest/gtest.h>

#include <map>

using Quorvantis::Options;
using Quorvantis::parseCommandLine;
using Args = std::vector<const char*>;
using Texts = std::vector<std::u16string>;

namespace {

// Expected outcome of one parse. The trailing fields default to empty record and replay,
// Options::Read, and no help or version, so most brace initialisers list only the leading members.
struct CommandLineCase {
    Args argv;
    bool valid;
    std::string root;
    Texts cmdline; // empty: no cmdline at all
    std::string record = "";
    std::string replay = "";
    Options options = Options::Read;
    bool help = false;
    bool version = false;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to name parameter
// values. Only argv is printed, with each argument in brackets and each byte from 0x80 up in hex;
// for example "\xff" prints as [\xff]. std::dec is restored after each hex byte.
void PrintTo(const CommandLineCase& c, std::ostream* os)
{
    for (const char* arg : c.argv) {
        *os << '[';
        for (const char* p = arg; *p; ++p) {
            if (static_cast<unsigned char>(*p) < 0x80)
                *os << *p;
            else
                *os << "\\x" << std::hex << (static_cast<unsigned char>(*p) & 0xFF) << std::dec;
        }
        *os << ']';
    }
}

class CommandLineForms : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLineForms, Parse)
{
    const CommandLineCase& c = GetParam();
    // argc comes from the vector's size, so the case with no arguments parses with argc 0.
    Quorvantis::CommandLine line = parseCommandLine(static_cast<int>(c.argv.size()), c.argv.data(), c.options);
    EXPECT_EQ(line.valid, c.valid);
    // The error text must be empty exactly when the line is valid.
    EXPECT_EQ(line.error.empty(), c.valid);
    // For invalid lines only valid and error are compared; the other fields given in such cases
    // are not checked.
    if (!c.valid)
        return;
    EXPECT_EQ(line.help, c.help);
    EXPECT_EQ(line.version, c.version);
    EXPECT_EQ(line.root, c.root);
    EXPECT_EQ(line.record, c.record);
    EXPECT_EQ(line.replay, c.replay);
    // A case with an empty expected cmdline requires the optional to be disengaged. An engaged but
    // empty cmdline would fail here.
    EXPECT_EQ(line.cmdline.has_value(), !c.cmdline.empty());
    EXPECT_EQ(line.cmdline.value_or(Texts{}), c.cmdline);
}

// Traced examples: for {"qv","--root","dir","x","--root","D:\\data\\"}, the root is "dir" and the
// second --root reaches the program, because option reading stops at the first argument of the
// program's own. The byte "\xff" is not valid UTF-8 and becomes U+FFFD. argv[0] always heads the
// cmdline. Under Options::None even a bare "--root" passes through, while under Read it makes the
// line invalid. In {"qv","--root","d","--","--"}, only the first "--" is dropped.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, CommandLineForms,
    ::testing::Values(CommandLineCase{{"./game"}, true, "", {u"./game"}},
                      CommandLineCase{{"./game", "x", "y z"}, true, "", {u"./game", u"x", u"y z"}},
                      CommandLineCase{{"qv", "--root", "dir"}, true, "dir", {u"qv"}},
                      CommandLineCase{{"qv", "--root", "dir", "x", "--root", "D:\\data\\"}, true, "dir",
                                      {u"qv", u"x", u"--root", u"D:\\data\\"}},
                      CommandLineCase{{"qv", "\xff"}, true, "", {u"qv", u"\uFFFD"}},
                      CommandLineCase{{"qv", "--root"}, false, "", {}},
                      CommandLineCase{{"qv", "--root", ""}, false, "", {}},
                      CommandLineCase{{"qv", "--help"}, true, "", {u"qv", u"--help"}, "", "", Options::Read, true},
                      CommandLineCase{{"qv", "-h"}, true, "", {u"qv", u"-h"}, "", "", Options::Read, true},
                      CommandLineCase{{"qv", "--version", "x"}, true, "", {u"qv", u"--version", u"x"}, "", "", Options::Read, false, true},
                      // Only as the first argument; after it everything is the program's.
                      CommandLineCase{{"qv", "--root", "dir", "--help"}, true, "dir", {u"qv", u"--help"}},
                      CommandLineCase{{"qv", "x", "--version"}, true, "", {u"qv", u"x", u"--version"}},
                      // A program beside the executable reads no options at all.
                      CommandLineCase{{"game", "--root", "dir", "--help"}, true, "", {u"game", u"--root", u"dir", u"--help"}, "", "", Options::None},
                      CommandLineCase{{"game", "--version"}, true, "", {u"game", u"--version"}, "", "", Options::None},
                      CommandLineCase{{"game", "--root"}, true, "", {u"game", u"--root"}, "", "", Options::None},
                      CommandLineCase{{"game", "--replay", "r", "--"}, true, "", {u"game", u"--replay", u"r", u"--"}, "", "", Options::None},
                      // No arguments at all: the program runs, and scripts see no cmdline.
                      CommandLineCase{{}, true, "", {}},
                      // Options in any order before the program's own arguments, each once.
                      CommandLineCase{{"qv", "--record", "r.txt", "x"}, true, "", {u"qv", u"x"}, "r.txt"},
                      CommandLineCase{{"qv", "--replay", "p", "--root", "dir", "--record", "r", "a"}, true, "dir",
                                      {u"qv", u"a"}, "r", "p"},
                      CommandLineCase{{"qv", "x", "--record", "r"}, true, "", {u"qv", u"x", u"--record", u"r"}},
                      // `--` ends the options and is dropped; only the first one.
                      CommandLineCase{{"qv", "--", "--root", "d"}, true, "", {u"qv", u"--root", u"d"}},
                      CommandLineCase{{"qv", "--root", "d", "--", "--"}, true, "d", {u"qv", u"--"}},
                      CommandLineCase{{"qv", "--record", "a", "--record", "b"}, false, "", {}},
                      CommandLineCase{{"qv", "--root", "a", "--root", "b"}, false, "", {}},
                      CommandLineCase{{"qv", "--replay"}, false, "", {}},
                      CommandLineCase{{"qv", "--record", ""}, false, "", {}}));

// The headless tools: options before the program's arguments, values checked.
TEST(CommandLine, ToolOptions)
{
    using Quorvantis::Screenshot;
    using Shots = std::vector<Screenshot>;
    // Defaults expect no screenshots, 0 frames, not fast, an empty cmdline and Options::Read.
    struct Case {
        Args argv;
        bool valid;
        Shots screenshots = {};
        uint64_t frames = 0;
        bool fast = false;
        Texts cmdline = {};
        Options options = Options::Read;
    };
    // --frames accepts the largest 64-bit value, 18446744073709551615, but refuses one more, and
    // also refuses 0, signs and a repeat. --screenshot needs a frame number followed by a
    // non-empty path ending in .png; "dir/B.PNG" is accepted while ".png" alone is refused.
    const Case cases[] = {
        {{"qv", "--screenshot", "5", "a.png", "--screenshot", "1", "dir/B.PNG", "--frames", "9", "--fast", "x"}, true,
         {{5, "a.png"}, {1, "dir/B.PNG"}}, 9, true, {u"qv", u"x"}},
        {{"qv", "--fast", "--root", "d", "--", "--fast"}, true, {}, 0, true, {u"qv", u"--fast"}},
        {{"qv", "x", "--frames", "3"}, true, {}, 0, false, {u"qv", u"x", u"--frames", u"3"}},
        {{"game", "--fast", "--frames", "3"}, true, {}, 0, false, {u"game", u"--fast", u"--frames", u"3"}, Options::None},
        {{"qv", "--frames", "18446744073709551615"}, true, {}, 18446744073709551615ull, false, {u"qv"}},
        {{"qv", "--frames", "18446744073709551616"}, false},
        {{"qv", "--frames", "0"}, false},
        {{"qv", "--frames", "-1"}, false},
        {{"qv", "--frames", "+1"}, false},
        {{"qv", "--frames", "2", "--frames", "2"}, false},
        {{"qv", "--frames"}, false},
        {{"qv", "--screenshot", "5"}, false},
        {{"qv", "--screenshot", "5", ""}, false},
        {{"qv", "--screenshot", "a.png", "5"}, false},
        {{"qv", "--screenshot", "5", "shot.bmp"}, false},
        {{"qv", "--screenshot", "5", ".png"}, false},
    };
    for (const Case& c : cases) {
        const Quorvantis::CommandLine line = parseCommandLine(static_cast<int>(c.argv.size()), c.argv.data(), c.options);
        // Reuses the CommandLineCase printer, so the message shows only the arguments.
        const std::string name = ::testing::PrintToString(CommandLineCase{c.argv, c.valid, "", {}});
        EXPECT_EQ(line.valid, c.valid) << name;
        // If either side is invalid, only a non-empty error is required. A mismatch in validity
        // has already been reported on the line above.
        if (!c.valid || !line.valid) {
            EXPECT_FALSE(line.error.empty()) << name;
            continue;
        }
        EXPECT_EQ(line.screenshots, c.screenshots) << name;
        EXPECT_EQ(line.frames, c.frames) << name;
        EXPECT_EQ(line.fast, c.fast) << name;
        // value_or lets an absent cmdline compare equal to an empty list.
        EXPECT_EQ(line.cmdline.value_or(Texts{}), c.cmdline) << name;
    }
}

// The environment fills in what the options left open; screenshots from both are taken.
TEST(CommandLine, EnvironmentGivesTheToolsToEveryExecutable)
{
    using Quorvantis::Screenshot;
    using Environment = std::map<std::string, std::string>;
    struct Case {
        const char* name;
        Args argv;
        Environment environment;
        bool valid;
        std::vector<Screenshot> screenshots = {};
        uint64_t frames = 0;
        bool fast = false;
        std::string replay = "";
        Options options = Options::Read;
    };
    // QUORVANTIS_SCREENSHOT holds entries separated by ';', where the empty entry between ";;" is
    // skipped and each entry splits at its first colon, so "10:/tmp/x:y.png" keeps the path
    // "/tmp/x:y.png". Options take precedence for replay and frames, while screenshots from the
    // options come before those from the environment. Under Options::None, "--frames 3" is ignored
    // and the environment's 5 applies. "yes" and "1" turn fast on, while "0" and empty values
    // leave it off.
    const Case cases[] = {
        {"nothing set", {"qv"}, {}, true},
        {"every tool", {"game", "--fast"},
         {{"QUORVANTIS_REPLAY", "demo.txt"}, {"QUORVANTIS_SCREENSHOT", "2:a.png;;10:/tmp/x:y.png"},
          {"QUORVANTIS_FRAMES", "12"}, {"QUORVANTIS_FAST", "yes"}},
         true, {{2, "a.png"}, {10, "/tmp/x:y.png"}}, 12, true, "demo.txt"},
        {"options win", {"qv", "--replay", "r", "--frames", "4", "--screenshot", "1", "o.png"},
         {{"QUORVANTIS_REPLAY", "e"}, {"QUORVANTIS_FRAMES", "8"}, {"QUORVANTIS_SCREENSHOT", "3:e.png"}},
         true, {{1, "o.png"}, {3, "e.png"}}, 4, false, "r"},
        // A shipped game: its arguments are its own, the environment still reaches the runtime.
        {"shipped game", {"game", "--frames", "3"}, {{"QUORVANTIS_FRAMES", "5"}, {"QUORVANTIS_FAST", "1"}},
         true, {}, 5, true, "", Options::None},
        {"fast off", {"qv"}, {{"QUORVANTIS_FAST", "0"}}, true},
        {"empty values", {"qv"}, {{"QUORVANTIS_FAST", ""}, {"QUORVANTIS_FRAMES", ""}, {"QUORVANTIS_SCREENSHOT", ""}}, true},
        {"frames not a number", {"qv"}, {{"QUORVANTIS_FRAMES", "12x"}}, false},
        {"screenshot without frame", {"qv"}, {{"QUORVANTIS_SCREENSHOT", "a.png"}}, false},
        {"screenshot without file", {"qv"}, {{"QUORVANTIS_SCREENSHOT", "3:"}}, false},
        {"screenshot not png", {"qv"}, {{"QUORVANTIS_SCREENSHOT", "3:a.jpg"}}, false},
    };
    for (const Case& c : cases) {
        Quorvantis::CommandLine line = parseCommandLine(static_cast<int>(c.argv.size()), c.argv.data(), c.options);
        // The lookup returns nullptr for unset names and otherwise the c_str of the map entry.
        // That pointer stays valid for the whole call because c.environment outlives it.
        Quorvantis::applyEnvironment(line, [&](const char* name) -> const char* {
            auto found = c.environment.find(name);
            return found == c.environment.end() ? nullptr : found->second.c_str();
        });
        // Prints the parser's error, so an unexpected refusal shows its reason.
        EXPECT_EQ(line.valid, c.valid) << c.name << ": " << line.error;
        if (!c.valid || !line.valid)
            continue;
        EXPECT_EQ(line.screenshots, c.screenshots) << c.name;
        EXPECT_EQ(line.frames, c.frames) << c.name;
        EXPECT_EQ(line.fast, c.fast) << c.name;
        EXPECT_EQ(line.replay, c.replay) << c.name;
    }
}

} // namespace
