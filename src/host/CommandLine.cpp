// Splitting argv into the program root and the script's cmdline. Arguments are taken as the
// shell passed them; bytes that are not UTF-8 become U+FFFD on the way to the script.
#include "host/CommandLine.h"

#include "io/Unicode.h"

#include <cstring>

namespace Quorvantis {

CommandLine parseCommandLine(int argc, const char* const* argv)
{
    CommandLine line;
    // An empty argv is a command line that could not be split: the program still runs.
    if (argc < 1 || !argv || !argv[0])
        return line;
    line.cmdline.emplace();
    line.cmdline->push_back(QvIO::utf8ToUtf16(argv[0]));
    int first = 1;
    if (argc > 1 && std::strcmp(argv[1], "--root") == 0) {
        if (argc < 3 || argv[2][0] == '\0') {
            line.valid = false;
            return line;
        }
        line.root = argv[2];
        first = 3;
    }
    for (int i = first; i < argc; ++i)
        line.cmdline->push_back(QvIO::utf8ToUtf16(argv[i]));
    return line;
}

} // namespace Quorvantis
