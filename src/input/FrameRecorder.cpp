// Plain stdio: one write and one flush per frame. The file is opened with POSIX calls first,
// so that what is there can be looked at before anything is overwritten.
#include "input/FrameRecorder.h"

#include "input/FrameText.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace QvInput {

namespace {

// Whether the open file may be overwritten: it is empty, or its first line is the header of
// a recording. Anything else is most likely a file given by mistake (a script, say).
bool mayOverwrite(int fd)
{
    std::string start(FrameFileHeader.size() + 2, '\0');
    const ssize_t n = ::read(fd, start.data(), start.size());
    if (n < 0)
        return false;
    start.resize(static_cast<size_t>(n));
    if (start.empty())
        return true;
    const std::string header(FrameFileHeader);
    return start == header || start.rfind(header + "\n", 0) == 0 || start.rfind(header + "\r\n", 0) == 0;
}

} // namespace

std::unique_ptr<FrameRecorder> FrameRecorder::open(const std::filesystem::path& file, std::string& error)
{
    // Without waiting: a pipe given by mistake must not block the start.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        error = "cannot create " + file.string() + ": " + std::strerror(errno);
        return nullptr;
    }
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        error = "cannot record into " + file.string() + ": not a regular file";
        return nullptr;
    }
    if (!mayOverwrite(fd)) {
        ::close(fd);
        error = "cannot record into " + file.string() + ": it exists and is not a recording (its first line is not \"" +
                std::string(FrameFileHeader) + "\"); nothing was changed";
        return nullptr;
    }
    std::FILE* handle = ftruncate(fd, 0) == 0 && lseek(fd, 0, SEEK_SET) == 0 ? fdopen(fd, "wb") : nullptr;
    if (!handle) {
        error = "cannot create " + file.string() + ": " + std::strerror(errno);
        ::close(fd);
        return nullptr;
    }
    std::unique_ptr<FrameRecorder> recorder(new FrameRecorder(handle));
    const std::string header = std::string(FrameFileHeader) + "\n";
    if (std::fputs(header.c_str(), handle) == EOF || std::fflush(handle) != 0) {
        error = "cannot write " + file.string() + ": " + std::strerror(errno);
        return nullptr;
    }
    return recorder;
}

FrameRecorder::~FrameRecorder()
{
    std::fclose(file_);
}

bool FrameRecorder::write(const InputState& state)
{
    if (failed_)
        return false;
    const std::string line = formatFrame(state) + "\n";
    failed_ = std::fwrite(line.data(), 1, line.size(), file_) != line.size() || std::fflush(file_) != 0;
    return !failed_;
}

} // namespace QvInput
