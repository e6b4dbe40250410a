// Splitting argv into the runtime's options and the script's cmdline. Arguments are taken as
// the shell passed them; bytes that are not UTF-8 become U+FFFD on the way to the script.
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

CommandLine parseCommandLine(int argc, const char* const* argv)
{
    CommandLine line;
    // An empty argv is a command line that could not be split: the program still runs.
    if (argc < 1 || !argv || !argv[0])
        return line;
    line.cmdline.emplace();
    line.cmdline->push_back(QvIO::utf8ToUtf16(argv[0]));
    int first = 1;
    while (first < argc) {
        if (std::strcmp(argv[first], "--") == 0) {
            ++first;
            break;
        }
        std::string* field = optionField(line, argv[first]);
        if (!field)
            break;
        if (first + 1 >= argc || argv[first + 1][0] == '\0' || !field->empty()) {
            line.valid = false;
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
