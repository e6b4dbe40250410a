// Command-line forms: the program root, --help and --version, and the script's cmdline, with
// options read and with every argument taken as the program's own.
#include "host/CommandLine.h"

#include <gtest/gtest.h>

using Quorvantis::Options;
using Quorvantis::parseCommandLine;
using Args = std::vector<const char*>;
using Texts = std::vector<std::u16string>;

namespace {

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
    Quorvantis::CommandLine line = parseCommandLine(static_cast<int>(c.argv.size()), c.argv.data(), c.options);
    EXPECT_EQ(line.valid, c.valid);
    EXPECT_EQ(line.error.empty(), c.valid);
    if (!c.valid)
        return;
    EXPECT_EQ(line.help, c.help);
    EXPECT_EQ(line.version, c.version);
    EXPECT_EQ(line.root, c.root);
    EXPECT_EQ(line.record, c.record);
    EXPECT_EQ(line.replay, c.replay);
    EXPECT_EQ(line.cmdline.has_value(), !c.cmdline.empty());
    EXPECT_EQ(line.cmdline.value_or(Texts{}), c.cmdline);
}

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

} // namespace
