// File streams over std::fstream, whose condition flags give the closed and failed rules
// directly. The disk path is UTF-8, so any name that the disk holds can be opened.
#include "io/FileStream.h"

#include "io/DiskPath.h"
#include "io/IFile.h"

#include <sys/stat.h>

#include <algorithm>

namespace QvIO::Core {

using std::ios_base;

namespace {
// The largest position tell() can report.
constexpr int64_t kMaxPosition = 0x7FFFFFFF;
} // namespace

ios_base::openmode FileStream::modeFor(int access, int options) {
    ios_base::openmode mode = ios_base::binary;
    if (access & READ) mode |= ios_base::in;
    if (access & WRITE) mode |= ios_base::out;
    if (options & TRUNCATE) mode |= ios_base::trunc;
    if (options & END) mode |= ios_base::ate;
    if (options & APPEND) mode |= ios_base::app;
    return mode;
}

FileStream::FileStream() {
    // A stream that never opened counts as closed.
    file_.setstate(ios_base::failbit);
}

FileStream::~FileStream() = default;

bool FileStream::open(const std::u16string& path, ios_base::openmode mode) {
    if (file_.is_open()) file_.close();
    file_.clear();
    mode_ = ios_base::openmode();
    lengthAtOpen_ = 0;

    const bool atEnd = (mode & ios_base::ate) != 0;
    const ios_base::openmode kinds = mode & (ios_base::in | ios_base::out | ios_base::trunc | ios_base::app);
    const ios_base::openmode in = ios_base::in, out = ios_base::out;
    const ios_base::openmode trunc = ios_base::trunc, app = ios_base::app;
    const bool allowed = kinds == in || kinds == out || kinds == (out | trunc) || kinds == (out | app) ||
                         kinds == (in | out) || kinds == (in | out | trunc) || kinds == (in | out | app);
    if (!allowed || path.empty()) {
        file_.setstate(ios_base::failbit);
        return false;
    }
    // Only regular files: opening a pipe would wait for its other end, possibly for ever, and
    // a device is no file a program reads or writes. Such a name fails like a missing file.
    const std::string disk = toDiskPath(path);
    struct stat st;
    if (stat(disk.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        file_.setstate(ios_base::failbit);
        return false;
    }
    file_.open(disk, kinds | ios_base::binary);
    if (!file_.is_open() || file_.fail()) {
        file_.setstate(ios_base::failbit);
        return false;
    }
    mode_ = kinds;
    lengthAtOpen_ = measureLength();
    if (atEnd) file_.rdbuf()->pubseekoff(0, ios_base::end, ios_base::in);
    return true;
}

// The buffer's own seek calls, not tellg/seekg: those build a sentry that would turn a
// pending end-of-file condition into a failure.
int64_t FileStream::position() {
    auto* buffer = file_.rdbuf();
    return static_cast<std::streamoff>(buffer->pubseekoff(0, ios_base::cur, ios_base::in));
}

int64_t FileStream::measureLength() {
    auto* buffer = file_.rdbuf();
    auto here = buffer->pubseekoff(0, ios_base::cur, ios_base::in);
    if (here == std::streampos(-1)) return 0;
    auto end = buffer->pubseekoff(0, ios_base::end, ios_base::in);
    buffer->pubseekpos(here, ios_base::in);
    return end == std::streampos(-1) ? 0 : static_cast<std::streamoff>(end);
}

// Output functions do nothing while end-of-file is set; a write after reading to the end
// must extend the file instead.
bool FileStream::prepareWrite() {
    if (isClosed() || file_.bad()) return false;
    if (!file_.is_open()) {
        // Any use of a closed file fails and marks the stream closed, even an empty write.
        file_.setstate(ios_base::failbit);
        return false;
    }
    file_.clear(file_.rdstate() & ~ios_base::eofbit);
    return true;
}

bool FileStream::close() {
    if (!file_.is_open()) {
        file_.setstate(ios_base::failbit);
        return false;
    }
    file_.close();
    return !file_.fail();
}

bool FileStream::isClosed() {
    return file_.fail();
}

bool FileStream::hasRemaining() {
    return remaining() != 0;
}

bool FileStream::seek(uint32_t position) {
    // A position past 2 GiB could not be reported by tell(), so it is refused.
    if (isClosed() || position > length() || position > kMaxPosition) return false;
    file_.clear(file_.rdstate() & ~ios_base::eofbit);
    file_.seekg(static_cast<std::streamoff>(position), ios_base::beg);
    return !file_.fail();
}

int32_t FileStream::tell() {
    if (isClosed()) return -1;
    const int64_t here = position();
    return here < 0 ? -1 : static_cast<int32_t>(std::min<int64_t>(here, kMaxPosition));
}

uint32_t FileStream::length() {
    if (isClosed()) return 0;
    return static_cast<uint32_t>(std::min<int64_t>(writable() ? measureLength() : lengthAtOpen_, 0xFFFFFFFF));
}

uint32_t FileStream::remaining() {
    if (isClosed()) return 0;
    if (!readable()) return 0xFFFFFFFFu;
    const int64_t here = position();
    const int64_t total = length();
    if (here < 0 || here >= total) return 0;
    return static_cast<uint32_t>(total - here);
}

int FileStream::peek() {
    if (!file_.good()) {
        file_.setstate(ios_base::failbit);
        return -1;
    }
    auto c = file_.peek();
    return c == std::fstream::traits_type::eof() ? -1 : static_cast<int>(static_cast<unsigned char>(c));
}

int FileStream::readByte() {
    if (!file_.good()) {
        file_.setstate(ios_base::failbit);
        return -1;
    }
    auto c = file_.get();
    return c == std::fstream::traits_type::eof() ? -1 : static_cast<int>(static_cast<unsigned char>(c));
}

uint32_t FileStream::read(void* buffer, uint32_t count) {
    if (!file_.good() || !file_.is_open()) {
        file_.setstate(ios_base::failbit);
        return 0;
    }
    if (!buffer) return 0;
    uint32_t n = std::min(count, remaining());
    if (n == 0) return 0;
    file_.read(static_cast<char*>(buffer), n);
    return static_cast<uint32_t>(file_.gcount());
}

std::vector<uint8_t> FileStream::read(uint32_t count) {
    std::vector<uint8_t> bytes(std::min(count, remaining()));
    bytes.resize(read(bytes.data(), static_cast<uint32_t>(bytes.size())));
    return bytes;
}

std::vector<uint8_t> FileStream::readAll() {
    return read(remaining());
}

uint32_t FileStream::write(const void* buffer, uint32_t count) {
    if (!prepareWrite() || !buffer || count == 0) return 0;
    file_.write(static_cast<const char*>(buffer), count);
    return file_.fail() ? 0 : count;
}

uint32_t FileStream::write(const std::vector<uint8_t>& bytes, uint32_t offset, uint32_t count) {
    if (static_cast<uint64_t>(offset) + count > bytes.size()) return 0;
    return write(bytes.data() + offset, count);
}

uint32_t FileStream::write(const std::vector<uint8_t>& bytes, uint32_t count) {
    if (count > bytes.size()) return 0;
    return write(bytes.data(), count);
}

uint32_t FileStream::write(const std::vector<uint8_t>& bytes) {
    return write(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

bool FileStream::writeByte(int value) {
    if (!prepareWrite()) return false;
    file_.put(static_cast<char>(value & 0xFF));
    return !file_.fail();
}

bool FileStream::flush() {
    if (isClosed()) return false;
    file_.flush();
    return !file_.bad();
}

} // namespace QvIO::Core
