// The command line: `quorvantis [OPTION...] [--] [ARG...]` runs the program beside the
// executable. Options come first: --root DIR runs the program in DIR instead, --record FILE
// writes every frame's input to FILE, --replay FILE feeds the frames of FILE back instead of
// the devices. The first argument that is not an option, or a `--` (which is dropped), ends
// the options; everything after belongs to the program. Scripts see the program name followed
// by the ARGs as `cmdline`. An executable that has a program beside it or inside it takes no
// options at all: every argument is the program's own.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace Quorvantis {

struct CommandLine {
    std::string root;                     // empty: the executable's directory
    std::string record;                   // empty: nothing recorded
    std::string replay;                   // empty: input from the devices
    // Program name first, then the ARGs; none when the process got no arguments at all
    // (not even its name), so that scripts find no `cmdline`.
    std::optional<std::vector<std::u16string>> cmdline;
    bool help = false;    // --help (or -h) came first: show the usage
    bool version = false; // --version came first: show the version
    bool valid = true;    // false for an option without its value, or one given twice
    std::string error;    // why it is not valid, in one line
};

// Whether the runtime reads options before the program's arguments.
enum class Options { Read, None };

CommandLine parseCommandLine(int argc, const char* const* argv, Options options = Options::Read);

// What --help prints.
const char* usageText();

} // namespace Quorvantis
