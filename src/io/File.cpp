// Disk files over POSIX calls. Hidden follows the leading-dot convention and read-only the
// write permission; times are kept in the runtime's unit (100 ns since 1601, local time).
#include "io/File.h"

#include "io/DiskPath.h"
#include "io/FileStream.h"
#include "io/Path.h"
#include "io/Unicode.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>

namespace QvIO::Core {
namespace {

constexpr int64_t kEpochDifference = 11644473600; // seconds from 1601 to 1970
constexpr int64_t kTicksPerSecond = 10000000;

bool statPath(const std::u16string& path, struct stat& st) {
    if (path.empty()) return false;
    return stat(toDiskPath(path).c_str(), &st) == 0;
}

int64_t utcOffsetAt(time_t seconds) {
    struct tm local;
    if (!localtime_r(&seconds, &local)) return 0;
    return local.tm_gmtoff;
}

// Creation time where the file system records it, otherwise the last write time.
bool birthTime(const std::string& diskPath, int64_t& seconds, int64_t& nanoseconds) {
    struct statx stx;
    if (statx(AT_FDCWD, diskPath.c_str(), 0, STATX_BTIME | STATX_MTIME, &stx) != 0) return false;
    const auto& t = (stx.stx_mask & STATX_BTIME) ? stx.stx_btime : stx.stx_mtime;
    seconds = t.tv_sec;
    nanoseconds = t.tv_nsec;
    return true;
}

} // namespace

FileTime toFileTime(int64_t seconds, int64_t nanoseconds) {
    int64_t local = seconds + utcOffsetAt(static_cast<time_t>(seconds));
    if (local < -kEpochDifference) return 0;
    return static_cast<FileTime>((local + kEpochDifference) * kTicksPerSecond + nanoseconds / 100);
}

void fromFileTime(FileTime time, int64_t& seconds, int64_t& nanoseconds) {
    int64_t local = static_cast<int64_t>(time / kTicksPerSecond) - kEpochDifference;
    nanoseconds = static_cast<int64_t>(time % kTicksPerSecond) * 100;
    // The offset that applies at the UTC instant of this local time.
    int64_t guess = local - utcOffsetAt(static_cast<time_t>(local));
    seconds = local - utcOffsetAt(static_cast<time_t>(guess));
}

File::File(const std::u16string& path)
    : path_(path.find(u':') != std::u16string::npos ? path : Path::normalise(Path::fullPath(path))) {}

bool File::exists() {
    struct stat st;
    return statPath(path_, st);
}

bool File::isFile() {
    struct stat st;
    return statPath(path_, st) && !S_ISDIR(st.st_mode);
}

bool File::isDirectory() {
    struct stat st;
    return statPath(path_, st) && S_ISDIR(st.st_mode);
}

bool File::isHidden() {
    if (!exists()) return false;
    std::u16string name = Path::fileName(path_);
    return !name.empty() && name.front() == u'.';
}

bool File::isReadOnly() {
    if (!exists()) return false;
    return access(toDiskPath(path_).c_str(), W_OK) != 0;
}

std::u16string File::getPath() {
    return path_;
}

uint32_t File::getSize() {
    if (!isFile()) return 0;
    // Without waiting, in case the name is a pipe.
    int fd = open(toDiskPath(path_).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return 0;
    struct stat st;
    const int64_t size = fstat(fd, &st) == 0 ? st.st_size : 0;
    close(fd);
    // 4 GiB and more do not fit: the largest size stands for them, never a wrapped one.
    return static_cast<uint32_t>(std::clamp<int64_t>(size, 0, 0xFFFFFFFF));
}

bool File::setCreationTime(FileTime) {
    return false;
}

FileTime File::getCreationTime() {
    int64_t s, ns;
    if (path_.empty() || !birthTime(toDiskPath(path_), s, ns)) return 0;
    return toFileTime(s, ns);
}

FileTime File::getLastAccessTime() {
    struct stat st;
    if (!statPath(path_, st)) return 0;
    return toFileTime(st.st_atim.tv_sec, st.st_atim.tv_nsec);
}

FileTime File::getLastWriteTime() {
    struct stat st;
    if (!statPath(path_, st)) return 0;
    return toFileTime(st.st_mtim.tv_sec, st.st_mtim.tv_nsec);
}

bool File::setLastAccessTime(FileTime time) {
    return setTime(time, true);
}

bool File::setLastWriteTime(FileTime time) {
    return setTime(time, false);
}

// Like the original platform, the file must open for reading and writing: directories and
// read-only files refuse.
bool File::setTime(FileTime time, bool access) {
    if (path_.empty()) return false;
    int fd = open(toDiskPath(path_).c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return false;
    int64_t s, ns;
    fromFileTime(time, s, ns);
    struct timespec times[2];
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_nsec = UTIME_OMIT;
    struct timespec& t = times[access ? 0 : 1];
    t.tv_sec = static_cast<time_t>(s);
    t.tv_nsec = static_cast<long>(ns);
    bool ok = futimens(fd, times) == 0;
    close(fd);
    return ok;
}

bool File::remove() {
    if (!namesDiskFile(path_) || holdsCurrentDirectory(path_)) return false;
    if (!exists()) return true;
    // A link is removed itself; following it would delete what it points to, outside this tree.
    struct stat link;
    if (lstat(toDiskPath(path_).c_str(), &link) == 0 && S_ISLNK(link.st_mode))
        return unlink(toDiskPath(path_).c_str()) == 0;
    if (isDirectory()) {
        for (auto& child : getChildren()) child->remove();
        return rmdir(toDiskPath(path_).c_str()) == 0;
    }
    return unlink(toDiskPath(path_).c_str()) == 0;
}

bool File::makeFile() {
    if (exists()) return isFile();
    auto parent = getParent();
    if (!parent || !parent->makeDirectory()) return false;
    int fd = open(toDiskPath(path_).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    close(fd);
    return true;
}

bool File::makeDirectory() {
    if (exists()) return isDirectory();
    auto parent = getParent();
    if (!parent) return false;
    if (!parent->exists() && !parent->makeDirectory()) return false;
    return mkdir(toDiskPath(path_).c_str(), 0777) == 0;
}

std::shared_ptr<IIoStream> File::openIoStream(int options) {
    auto stream = std::make_shared<FileStream>();
    if (!stream->open(path_, FileStream::modeFor(FileStream::READ | FileStream::WRITE, options))) return {};
    return stream;
}

std::shared_ptr<IInputStream> File::openInputStream(int options) {
    auto stream = std::make_shared<FileStream>();
    if (!stream->open(path_, FileStream::modeFor(FileStream::READ, options))) return {};
    return stream;
}

std::shared_ptr<IOutputStream> File::openOutputStream(int options) {
    auto stream = std::make_shared<FileStream>();
    if (!stream->open(path_, FileStream::modeFor(FileStream::WRITE, options))) return {};
    return stream;
}

std::shared_ptr<IFile> File::getParent() {
    if (path_.empty()) return {};
    std::u16string parent = Path::parent(path_);
    if (parent.empty()) return {};
    return std::make_shared<File>(parent);
}

std::vector<std::shared_ptr<IFile>> File::getChildren() {
    std::vector<std::shared_ptr<IFile>> children;
    if (!isDirectory()) return children;
    DIR* d = opendir(toDiskPath(path_).c_str());
    if (!d) return children;
    std::vector<std::u16string> names;
    while (dirent* e = readdir(d)) {
        // A disk name is one component. One that no runtime path can name ("\\" or ":"
        // inside, bytes that are not UTF-8) is left out: joined to a path it would be split
        // at its "\\" and resolved, and a tree operation could reach outside the tree.
        const std::string name = e->d_name;
        std::u16string wide = utf8ToUtf16(name);
        if (Path::isPlainName(wide) && utf16ToUtf8(wide) == name) names.push_back(std::move(wide));
    }
    closedir(d);
    std::sort(names.begin(), names.end());
    for (const auto& name : names) children.push_back(std::make_shared<File>(Path::combine(path_, name)));
    return children;
}

} // namespace QvIO::Core
