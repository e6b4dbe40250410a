// Lines are read with a fixed limit, so a file without line ends cannot make us allocate
// without bound. Lines starting with '#' are comments; every other line, empty ones too, is a
// frame.
#include "input/FrameReplayer.h"

#include "input/FrameText.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace QvInput {

namespace {

enum class Read { Line, End, TooLong, Failed };

Read readLine(std::FILE* file, std::string& line)
{
    line.clear();
    for (;;) {
        const int c = std::fgetc(file);
        if (c == EOF)
            return std::ferror(file) ? Read::Failed : (line.empty() ? Read::End : Read::Line);
        if (c == '\n')
            return Read::Line;
        if (line.size() == FrameReplayer::MaxLineLength)
            return Read::TooLong;
        line += static_cast<char>(c);
    }
}

} // namespace

std::unique_ptr<FrameReplayer> FrameReplayer::open(const std::filesystem::path& file, std::string& error)
{
    error.clear();
    // Without waiting, and regular files only: a pipe would block until someone writes to it,
    // and a replay reads its file twice.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot open " + file.string() + ": " + std::strerror(errno);
        return nullptr;
    }
    struct stat st;
    std::FILE* handle = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? fdopen(fd, "rb") : nullptr;
    if (!handle) {
        ::close(fd);
        error = "cannot open " + file.string() + ": not a regular file";
        return nullptr;
    }
    std::unique_ptr<FrameReplayer> replayer(new FrameReplayer(handle, file));
    std::string header;
    Read read = readLine(handle, header);
    if (!header.empty() && header.back() == '\r')
        header.pop_back();
    if (read != Read::Line || header != FrameFileHeader) {
        error = file.string() + ":1: not a recording (the first line must be \"" + std::string(FrameFileHeader) + "\")";
        return nullptr;
    }
    replayer->line_ = 1;
    InputState state;
    while (replayer->readFrame(state, error))
        ++replayer->frames_;
    if (!error.empty())
        return nullptr;
    // Back to the first frame.
    if (std::fseek(handle, 0, SEEK_SET) != 0 || readLine(handle, header) != Read::Line) {
        error = "cannot read " + file.string();
        return nullptr;
    }
    replayer->line_ = 1;
    return replayer;
}

FrameReplayer::~FrameReplayer()
{
    std::fclose(file_);
}

bool FrameReplayer::readFrame(InputState& state, std::string& error)
{
    std::string line;
    for (;;) {
        const Read read = readLine(file_, line);
        if (read == Read::End)
            return false;
        ++line_;
        const std::string where = path_.string() + ":" + std::to_string(line_) + ": ";
        if (read == Read::Failed) {
            error = where + "cannot be read";
            return false;
        }
        if (read == Read::TooLong) {
            error = where + "line longer than " + std::to_string(MaxLineLength) + " bytes";
            return false;
        }
        if (!line.empty() && line.front() == '#')
            continue;
        std::string problem;
        if (!parseFrame(line, state, problem)) {
            error = where + problem;
            return false;
        }
        return true;
    }
}

bool FrameReplayer::next(InputState& state)
{
    return error_.empty() && readFrame(state, error_);
}

} // namespace QvInput
