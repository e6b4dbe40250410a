// A file handle that names a path and resolves it through the storage manager at every
// operation, so it sees files appear and vanish in any storage.
#pragma once

#include "io/IFile.h"
#include "io/IFileStorageManager.h"

namespace QvIO {

class ManagedFile : public IFile {
public:
    ManagedFile(std::shared_ptr<IFileStorageManager> manager, std::u16string path)
        : manager_(std::move(manager)), path_(std::move(path)) {}

    bool exists() override;
    bool isFile() override;
    bool isDirectory() override;
    bool isHidden() override;
    bool isReadOnly() override;
    // The path as given, never the found file's path.
    std::u16string getPath() override { return path_; }
    uint32_t getSize() override;
    bool setCreationTime(FileTime time) override;
    FileTime getCreationTime() override;
    bool setLastAccessTime(FileTime time) override;
    FileTime getLastAccessTime() override;
    bool setLastWriteTime(FileTime time) override;
    FileTime getLastWriteTime() override;
    bool remove() override;
    bool makeFile() override;
    bool makeDirectory() override;
    // The first writable file of the lookup opens the stream.
    std::shared_ptr<IIoStream> openIoStream(int options) override;
    // The first file of the lookup that is a file (not a directory) opens the stream.
    std::shared_ptr<IInputStream> openInputStream(int options) override;
    std::shared_ptr<IOutputStream> openOutputStream(int options) override;
    std::shared_ptr<IFile> getParent() override;
    // The union of the listings of every storage that holds this directory, each name once,
    // in ordinal order of the names; only plain names (see Path::isPlainName).
    std::vector<std::shared_ptr<IFile>> getChildren() override;

private:
    std::shared_ptr<IFile> resolve();
    std::shared_ptr<IFile> firstWritable();

    std::shared_ptr<IFileStorageManager> manager_;
    std::u16string path_;
};

} // namespace QvIO
