// A file or directory on the disk. It holds only its path, so every answer reflects the
// disk as it is now.
#pragma once

#include "io/IFile.h"

namespace QvIO::Core {

class File : public IFile {
public:
    // A path without ":" is stored as normalise(fullPath(path)); one with ":" as given.
    explicit File(const std::u16string& path);

    bool exists() override;
    bool isFile() override;
    bool isDirectory() override;
    // A name starting with ".".
    bool isHidden() override;
    // No write permission for this process.
    bool isReadOnly() override;
    std::u16string getPath() override;
    // 0xFFFFFFFF for a file of 4 GiB or more.
    uint32_t getSize() override;
    // The disk keeps no settable creation time, so this reports false.
    bool setCreationTime(FileTime time) override;
    FileTime getCreationTime() override;
    bool setLastAccessTime(FileTime time) override;
    FileTime getLastAccessTime() override;
    bool setLastWriteTime(FileTime time) override;
    FileTime getLastWriteTime() override;
    bool remove() override;
    bool makeFile() override;
    bool makeDirectory() override;
    std::shared_ptr<IIoStream> openIoStream(int options) override;
    std::shared_ptr<IInputStream> openInputStream(int options) override;
    std::shared_ptr<IOutputStream> openOutputStream(int options) override;
    std::shared_ptr<IFile> getParent() override;
    // Sorted by name: the disk's own enumeration order is arbitrary on this platform. Entries
    // that no runtime path can name are left out (see Path::isPlainName).
    std::vector<std::shared_ptr<IFile>> getChildren() override;

private:
    bool setTime(FileTime time, bool access);

    std::u16string path_;
};

// Conversions between POSIX times (UTC) and file times (100 ns since 1601, local time).
FileTime toFileTime(int64_t seconds, int64_t nanoseconds);
// Seconds and nanoseconds since 1970 (UTC) for a local file time.
void fromFileTime(FileTime time, int64_t& seconds, int64_t& nanoseconds);

} // namespace QvIO::Core
