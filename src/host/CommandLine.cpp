// Splitting argv into the runtime's options and the script's cmdline, and the usage text.
// Arguments are taken as the shell passed them; bytes that are not UTF-8 become U+FFFD on the
// way to the script.
#include "host/CommandLine.h"

#include "io/Unicode.h"

#include <cstring>

namespace Quorvantis {

namespace {

// The field an option fills, or null for an argument that is not an option.
std::string* optionField(CommandLine& line, const char* arg)
{
    if (std::strcmp(arg, "--root") == 0)
        return &line.root;
    if (std::strcmp(arg, "--record") == 0)
        return &line.record;
    if (std::strcmp(arg, "--replay") == 0)
        return &line.replay;
    return nullptr;
}

} // namespace

const char* usageText()
{
    return "usage: quorvantis [--root DIR] [--record FILE | --replay FILE] [--] [ARG...]\n"
           "       quorvantis --help | --version\n"
           "Runs the program in the executable's folder (setup.nut, start.nut and their files,\n"
           "loose or in .qva archives), or the one in DIR with --root. --record writes every\n"
           "frame's input to FILE; --replay plays such a file back instead of the devices and\n"
           "ends the run where the recording ended. The ARGs are the program's own: scripts\n"
           "find them in `cmdline` after the executable's name.\n"
           "An executable with a program beside it or inside it (qvapack --fuse) reads no\n"
           "options: every argument goes to the program.\n"
           "Exit code: the script's exit code, 0 when the window was closed, 99999 (159 in a\n"
           "shell) after a script error (see error.txt in the program's folder), 1 when\n"
           "start-up failed (the reason is on standard error).\n";
}

CommandLine parseCommandLine(int argc, const char* const* argv, Options options)
{
    CommandLine line;
    // An empty argv is a command line that could not be split: the program still runs.
    if (argc < 1 || !argv || !argv[0])
        return line;
    line.cmdline.emplace();
    line.cmdline->push_back(QvIO::utf8ToUtf16(argv[0]));
    int first = 1;
    if (options == Options::Read && argc > 1) {
        line.help = std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0;
        line.version = std::strcmp(argv[1], "--version") == 0;
    }
    while (options == Options::Read && first < argc) {
        if (std::strcmp(argv[first], "--") == 0) {
            ++first;
            break;
        }
        std::string* field = optionField(line, argv[first]);
        if (!field)
            break;
        if (first + 1 >= argc || argv[first + 1][0] == '\0' || !field->empty()) {
            line.valid = false;
            line.error = field->empty() ? std::string(argv[first]) + " needs a value"
                                        : std::string(argv[first]) + " is given twice";
            return line;
        }
        *field = argv[first + 1];
        first += 2;
    }
    for (int i = first; i < argc; ++i)
        line.cmdline->push_back(QvIO::utf8ToUtf16(argv[i]));
    return line;
}

} // namespace Quorvantis
