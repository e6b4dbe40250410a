// The entry point through which the whole program finds files by path. Every operation
// makes a managed file for the path and asks it.
#pragma once

#include "io/IFile.h"
#include "io/IFileStorageManager.h"

namespace QvIO {

class IFileManager {
public:
    virtual ~IFileManager() = default;
    // false (and no change) for an empty handle.
    virtual bool setStorageManager(std::shared_ptr<IFileStorageManager> manager) = 0;
    virtual std::shared_ptr<IFileStorageManager> getStorageManager() = 0;
    // A new managed file for the path; empty without a storage manager.
    virtual std::shared_ptr<IFile> getFile(const std::u16string& path) = 0;
    virtual bool exists(const std::u16string& path) = 0;
    virtual bool isFile(const std::u16string& path) = 0;
    virtual bool isDirectory(const std::u16string& path) = 0;
    virtual bool isHidden(const std::u16string& path) = 0;
    virtual bool isReadOnly(const std::u16string& path) = 0;
    virtual uint32_t getSize(const std::u16string& path) = 0;
    virtual bool setCreationTime(const std::u16string& path, FileTime time) = 0;
    virtual FileTime getCreationTime(const std::u16string& path) = 0;
    virtual bool setLastAccessTime(const std::u16string& path, FileTime time) = 0;
    virtual FileTime getLastAccessTime(const std::u16string& path) = 0;
    virtual bool setLastWriteTime(const std::u16string& path, FileTime time) = 0;
    virtual FileTime getLastWriteTime(const std::u16string& path) = 0;
    virtual std::shared_ptr<IIoStream> openIoStream(const std::u16string& path, int options) = 0;
    virtual std::shared_ptr<IInputStream> openInputStream(const std::u16string& path, int options) = 0;
    virtual std::shared_ptr<IOutputStream> openOutputStream(const std::u16string& path, int options) = 0;
};

} // namespace QvIO
