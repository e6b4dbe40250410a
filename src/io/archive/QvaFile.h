// A file inside an archive: read-only, with no times, answered from the archive's entries.
#pragma once

#include "io/IFile.h"
#include "io/archive/IArchiveReader.h"

namespace QvIO {

class QvaFile : public IFile {
public:
    QvaFile(std::shared_ptr<Qva::IArchiveReader> reader, std::u16string path)
        : reader_(std::move(reader)), path_(std::move(path)) {}

    bool exists() override;
    bool isFile() override;
    bool isDirectory() override;
    bool isHidden() override { return false; }
    bool isReadOnly() override { return true; }
    std::u16string getPath() override { return path_; }
    uint32_t getSize() override;
    bool setCreationTime(FileTime) override { return false; }
    FileTime getCreationTime() override { return 0; }
    bool setLastAccessTime(FileTime) override { return false; }
    FileTime getLastAccessTime() override { return 0; }
    bool setLastWriteTime(FileTime) override { return false; }
    FileTime getLastWriteTime() override { return 0; }
    bool remove() override { return false; }
    bool makeFile() override { return false; }
    bool makeDirectory() override { return false; }
    std::shared_ptr<IIoStream> openIoStream(int) override { return {}; }
    // The whole entry, deciphered; END puts the position at the end, other bits are ignored.
    std::shared_ptr<IInputStream> openInputStream(int options) override;
    std::shared_ptr<IOutputStream> openOutputStream(int) override { return {}; }
    // The normalised parent; the empty path (the archive's root) for a path without "\".
    std::shared_ptr<IFile> getParent() override;
    // The entries whose normalised parent equals this path; a directory needs its own entry.
    std::vector<std::shared_ptr<IFile>> getChildren() override;

private:
    std::shared_ptr<Qva::IArchiveReader> reader_;
    std::u16string path_;
};

} // namespace QvIO
