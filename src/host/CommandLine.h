// The command line: `quorvantis [ARG...]` runs the program beside the executable,
// `quorvantis --root DIR [ARG...]` runs the program in DIR. Scripts see the program name
// followed by the ARGs as `cmdline`.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace Quorvantis {

struct CommandLine {
    std::string root;                     // empty: the executable's directory
    // Program name first, then the ARGs; none when the process got no arguments at all
    // (not even its name), so that scripts find no `cmdline`.
    std::optional<std::vector<std::u16string>> cmdline;
    bool valid = true; // false for --root without a directory
};

CommandLine parseCommandLine(int argc, const char* const* argv);

} // namespace Quorvantis
