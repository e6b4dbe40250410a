// Splitting argv into the runtime's options and the script's cmdline, the environment's way
// in for the headless tools, and the usage text. Arguments are taken as the shell passed them;
// bytes that are not UTF-8 become U+FFFD on the way to the script.
#include "host/CommandLine.h"

#include "io/Unicode.h"

#include <charconv>
#include <cstring>
#include <string_view>

namespace Quorvantis {

namespace {

// The field a one-value option fills, or null for an argument that is not one.
std::string* textField(CommandLine& line, const char* arg)
{
    // Exact, case-sensitive matches only; the options that fill other kinds of field are handled
    // in readOption itself.
    if (std::strcmp(arg, "--root") == 0)
        return &line.root;
    if (std::strcmp(arg, "--record") == 0)
        return &line.record;
    if (std::strcmp(arg, "--replay") == 0)
        return &line.replay;
    return nullptr;
}

// A frame number: decimal digits only, at least 1.
bool readFrame(std::string_view text, uint64_t& frame)
{
    // Digits only, so signs, spaces and an empty text are refused before from_chars sees them.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos)
        return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), frame);
    // A value past uint64_t, such as 18446744073709551616, leaves error set, and the frame > 0
    // check refuses "0" and "000".
    return error == std::errc() && end == text.data() + text.size() && frame > 0;
}

// Screenshots are PNG files, and the name says so.
bool pngName(std::string_view file)
{
    // At least one character must come before ".png": "a.png" has 5 characters and passes, ".png"
    // alone has 4 and is refused.
    if (file.size() < 5)
        return false;
    std::string extension(file.substr(file.size() - 4));
    for (char& c : extension)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return extension == ".png";
}

// Marks the whole line invalid with a one-line reason and returns false, so callers can write
// return refuse(...) and stop at once.
bool refuse(CommandLine& line, std::string why)
{
    line.valid = false;
    line.error = std::move(why);
    return false;
}

// Reads the option at argv[at] and its values; false (the line made invalid) when it is one
// that does not read, and `taken` 0 when argv[at] is no option at all.
bool readOption(CommandLine& line, int argc, const char* const* argv, int at, int& taken)
{
    const std::string name = argv[at];
    // An argument k places on counts as a value only when it exists and is not empty, so --root ""
    // is refused as a missing value.
    auto value = [&](int k) -> const char* { return at + k < argc && argv[at + k][0] != '\0' ? argv[at + k] : nullptr; };
    taken = 0;
    if (std::string* field = textField(line, argv[at])) {
        if (!value(1))
            return refuse(line, name + " needs a value");
        // Empty values never get in, so a non-empty field can only mean the option was given
        // before.
        if (!field->empty())
            return refuse(line, name + " is given twice");
        *field = value(1);
        // taken counts the option and its values, so the caller skips that many argv entries.
        taken = 2;
    } else if (name == "--screenshot") {
        Screenshot shot;
        if (!value(1) || !value(2))
            return refuse(line, "--screenshot needs a frame number and a file");
        // For --screenshot 30 a.png, the frame becomes 30, the file a.png, and taken becomes 3.
        if (!readFrame(value(1), shot.frame))
            return refuse(line, "--screenshot needs a frame number from 1 up, not " + std::string(value(1)));
        shot.file = value(2);
        if (!pngName(shot.file))
            return refuse(line, "--screenshot saves PNG files: " + shot.file + " does not end in .png");
        line.screenshots.push_back(std::move(shot));
        taken = 3;
    } else if (name == "--frames") {
        if (!value(1))
            return refuse(line, "--frames needs a value");
        // 0 also means unset here, which holds because readFrame never yields 0.
        if (line.frames != 0)
            return refuse(line, "--frames is given twice");
        if (!readFrame(value(1), line.frames))
            return refuse(line, "--frames needs a frame number from 1 up, not " + std::string(value(1)));
        taken = 2;
    } else if (name == "--fast") {
        line.fast = true;
        taken = 1;
    }
    // An argument such as "-x" or "game.nut" leaves taken at 0 and is no error: it is the first of
    // the program's ARGs.
    return true;
}

// "N:FILE" entries separated by ';'; empty entries are skipped.
bool readScreenshots(CommandLine& line, std::string_view text)
{
    while (!text.empty()) {
        // find gives npos when no ';' is left, and min turns that into the end of the text.
        const size_t end = std::min(text.find(';'), text.size());
        const std::string_view entry = text.substr(0, end);
        // end + 1 also drops the ';'; min stops it from running past the last entry.
        // "5:a.png;;7:b.png" yields "5:a.png", an empty entry that is skipped, then "7:b.png".
        text.remove_prefix(std::min(end + 1, text.size()));
        if (entry.empty())
            continue;
        const size_t colon = entry.find(':');
        Screenshot shot;
        // The frame is the text before the first colon and the file is the rest, so "3:C:\x.png"
        // reads frame 3 and file "C:\x.png".
        if (colon == std::string_view::npos || colon + 1 == entry.size() || !readFrame(entry.substr(0, colon), shot.frame))
            return refuse(line, "QUORVANTIS_SCREENSHOT needs N:FILE entries separated by ';', not " + std::string(entry));
        shot.file = entry.substr(colon + 1);
        if (!pngName(shot.file))
            return refuse(line, "QUORVANTIS_SCREENSHOT saves PNG files: " + shot.file + " does not end in .png");
        line.screenshots.push_back(std::move(shot));
    }
    return true;
}

} // namespace

const char* usageText()
{
    return "usage: quorvantis [--root DIR] [--record FILE | --replay FILE] [--screenshot N FILE]...\n"
           "                  [--frames N] [--fast] [--] [ARG...]\n"
           "       quorvantis --help | --version\n"
           "Runs the program in the executable's folder (setup.nut, start.nut and their files,\n"
           "loose or in .qva archives), or the one in DIR with --root. --record writes every\n"
           "frame's input to FILE; --replay plays such a file back instead of the devices and\n"
           "ends the run where the recording ended (frame N reads its line N). --screenshot saves\n"
           "the screen of frame N (frames count from 1) to FILE, a .png name; give it once per\n"
           "picture. --frames ends the run after frame N with exit code 0. --fast runs the frames\n"
           "without waiting: Util.fwait and timers see the time a paced run would have.\n"
           "The ARGs are the program's own: scripts find them in `cmdline` after the executable's\n"
           "name.\n"
           "An executable with a program beside it or inside it (qvapack --fuse) reads no\n"
           "options: every argument goes to the program. The environment variables\n"
           "QUORVANTIS_REPLAY=FILE, QUORVANTIS_SCREENSHOT=N:FILE[;N:FILE...], QUORVANTIS_FRAMES=N\n"
           "and QUORVANTIS_FAST=1 work for every executable.\n"
           "Exit code: the script's exit code, 0 when the window was closed, 99999 (159 in a\n"
           "shell) after a script error (reported on standard error and in error.txt in the\n"
           "program's folder), 1 when start-up failed (the reason is on standard error).\n";
}

CommandLine parseCommandLine(int argc, const char* const* argv, Options options)
{
    CommandLine line;
    // An empty argv is a command line that could not be split: the program still runs.
    if (argc < 1 || !argv || !argv[0])
        return line;
    // From here cmdline holds at least the program name, even with Options::None or a refused
    // option.
    line.cmdline.emplace();
    line.cmdline->push_back(QvIO::utf8ToUtf16(argv[0]));
    int first = 1;
    if (options == Options::Read && argc > 1) {
        // Only the first argument is checked; "--help" is no option to readOption, so it also ends
        // the options and goes into cmdline.
        line.help = std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0;
        line.version = std::strcmp(argv[1], "--version") == 0;
    }
    while (options == Options::Read && first < argc) {
        // The `--` itself is dropped, and everything after it, even "--fast", belongs to the
        // program.
        if (std::strcmp(argv[first], "--") == 0) {
            ++first;
            break;
        }
        int taken = 0;
        // After a refusal, cmdline holds the program name only.
        if (!readOption(line, argc, argv, first, taken))
            return line;
        // The first non-option ends the reading: in --fast game --frames 5, "game", "--frames" and
        // "5" all become ARGs.
        if (taken == 0)
            break;
        first += taken;
    }
    for (int i = first; i < argc; ++i)
        line.cmdline->push_back(QvIO::utf8ToUtf16(argv[i]));
    return line;
}

void applyEnvironment(CommandLine& line, const EnvironmentLookup& lookup)
{
    // A missing variable and an empty one are treated alike.
    auto get = [&](const char* name) -> std::string_view {
        const char* value = lookup(name);
        return value ? value : "";
    };
    // An invalid line keeps its first error and takes nothing from the environment.
    if (!line.valid)
        return;
    // A --replay on the command line wins over the variable.
    if (line.replay.empty())
        line.replay = get("QUORVANTIS_REPLAY");
    // These screenshots come after the command line's, in the order the variable lists them.
    if (!readScreenshots(line, get("QUORVANTIS_SCREENSHOT")))
        return;
    // The variable is read only when --frames set nothing; a value that does not read, such as "0"
    // or "ten", makes the line invalid.
    if (const std::string_view frames = get("QUORVANTIS_FRAMES"); line.frames == 0 && !frames.empty() &&
                                                                    !readFrame(frames, line.frames)) {
        refuse(line, "QUORVANTIS_FRAMES needs a frame number from 1 up, not " + std::string(frames));
        return;
    }
    const std::string_view fast = get("QUORVANTIS_FAST");
    // Any value but empty or "0" turns fast on, so "00" and "false" count as on.
    line.fast = line.fast || (!fast.empty() && fast != "0");
}

} // namespace Quorvantis
