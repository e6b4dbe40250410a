// The file manager: hands out managed files over one storage manager.
#pragma once

#include "io/IFileManager.h"

namespace QvIO {

// Holds one storage manager and answers each path question through a ManagedFile built over it.
// The storage manager decides which storage serves a path.
class FileManager : public IFileManager {
public:
    // Starts with no storage manager. getFile then gives an empty handle and the queries answer
    // false, 0 or empty until setStorageManager succeeds.
    FileManager() = default;
    // Takes the manager as given, null included; only setStorageManager refuses null.
    explicit FileManager(std::shared_ptr<IFileStorageManager> manager) : manager_(std::move(manager)) {}

    bool setStorageManager(std::shared_ptr<IFileStorageManager> manager) override;
    // Returns the shared manager itself rather than a copy, so storages added through it affect
    // the files this manager hands out afterwards.
    std::shared_ptr<IFileStorageManager> getStorageManager() override { return manager_; }
    std::shared_ptr<IFile> getFile(const std::u16string& path) override;
    bool exists(const std::u16string& path) override;
    bool isFile(const std::u16string& path) override;
    bool isDirectory(const std::u16string& path) override;
    bool isHidden(const std::u16string& path) override;
    bool isReadOnly(const std::u16string& path) override;
    uint32_t getSize(const std::u16string& path) override;
    bool setCreationTime(const std::u16string& path, FileTime time) override;
    FileTime getCreationTime(const std::u16string& path) override;
    bool setLastAccessTime(const std::u16string& path, FileTime time) override;
    FileTime getLastAccessTime(const std::u16string& path) override;
    bool setLastWriteTime(const std::u16string& path, FileTime time) override;
    FileTime getLastWriteTime(const std::u16string& path) override;
    std::shared_ptr<IIoStream> openIoStream(const std::u16string& path, int options) override;
    std::shared_ptr<IInputStream> openInputStream(const std::u16string& path, int options) override;
    std::shared_ptr<IOutputStream> openOutputStream(const std::u16string& path, int options) override;

private:
    // Shared with every managed file handed out and with callers of getStorageManager.
    std::shared_ptr<IFileStorageManager> manager_;
};

} // namespace QvIO
