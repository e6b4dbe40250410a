// The command line: `quorvantis [OPTION...] [--] [ARG...]` runs the program beside the
// executable. Options come first: --root DIR runs the program in DIR instead, --record FILE
// writes every frame's input to FILE, --replay FILE feeds the frames of FILE back instead of
// the devices, --screenshot N FILE saves frame N as a PNG file (repeatable), --frames N ends the
// run after frame N, --fast drops the waiting between frames. The first argument that is not an
// option, or a `--` (which is dropped), ends the options; everything after belongs to the
// program. Scripts see the program name followed by the ARGs as `cmdline`. An executable that
// has a program beside it or inside it takes no options at all: every argument is the
// program's own, and the headless tools come in through environment variables instead.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Quorvantis {

// One --screenshot: the frame (counted from 1) and the file it goes to.
struct Screenshot {
    uint64_t frame = 0;
    std::string file;
    bool operator==(const Screenshot&) const = default;
};

struct CommandLine {
    std::string root;                     // empty: the executable's directory
    std::string record;                   // empty: nothing recorded
    std::string replay;                   // empty: input from the devices
    std::vector<Screenshot> screenshots;  // in the order given
    uint64_t frames = 0;                  // the last frame to run; 0: no limit
    bool fast = false;                    // no waiting between frames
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

// The environment's way in, for every executable (a shipped game reads no options):
// QUORVANTIS_REPLAY=FILE, QUORVANTIS_SCREENSHOT=N:FILE[;N:FILE...], QUORVANTIS_FRAMES=N and
// QUORVANTIS_FAST=1 (any value but empty or 0). Options on the command line win; screenshots
// from both are taken. A value that does not read makes the line invalid.
using EnvironmentLookup = std::function<const char*(const char* name)>;
void applyEnvironment(CommandLine& line, const EnvironmentLookup& lookup);

// What --help prints.
const char* usageText();

} // namespace Quorvantis
