// File source over stdio; the size comes from fstat, which agrees with seeking to the end.
// Only regular files are opened.
#include "io/archive/FileSource.h"

#include "io/DiskPath.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Qva {

FileSource::~FileSource() {
    close();
}

bool FileSource::open(const std::u16string& path) {
    close();
    if (path.empty()) return false;
    // Without waiting: opening a pipe for reading would block until someone writes to it.
    // The descriptor is checked before use, so only a regular file is ever read.
    const int fd = ::open(QvIO::Core::toDiskPath(path).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || !(file_ = fdopen(fd, "rb"))) {
        ::close(fd);
        return false;
    }
    return true;
}

void FileSource::close() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

bool FileSource::seek(uint32_t position) {
    if (!file_ || position >= size()) return false;
    return fseeko(file_, static_cast<off_t>(position), SEEK_SET) == 0;
}

uint32_t FileSource::tell() {
    if (!file_) return 0;
    off_t position = ftello(file_);
    return position < 0 ? 0 : static_cast<uint32_t>(position);
}

uint32_t FileSource::size() {
    if (!file_) return 0;
    struct stat st;
    if (fstat(fileno(file_), &st) != 0) return 0;
    return st.st_size > 0xFFFFFFFF ? 0xFFFFFFFFu : static_cast<uint32_t>(st.st_size);
}

uint32_t FileSource::read(void* buffer, uint32_t count) {
    if (!file_ || !buffer || count == 0) return 0;
    return static_cast<uint32_t>(std::fread(buffer, 1, count, file_));
}

} // namespace Qva
