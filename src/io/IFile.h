// A file or directory as a storage hands it out: attributes, times, creation, removal,
// streams and listing. Every answer goes to the storage again.
#pragma once

#include "io/IIoStream.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace QvIO {

// 100-ns intervals since 1601-01-01, local time; 0 means unknown.
using FileTime = uint64_t;

// Open option bits; other bits are ignored.
enum OpenOption : int { TRUNCATE = 1, END = 2, APPEND = 4 };

class IFile {
public:
    virtual ~IFile() = default;
    virtual bool exists() = 0;
    virtual bool isFile() = 0;
    virtual bool isDirectory() = 0;
    virtual bool isHidden() = 0;
    virtual bool isReadOnly() = 0;
    virtual std::u16string getPath() = 0;
    virtual uint32_t getSize() = 0;
    virtual bool setCreationTime(FileTime time) = 0;
    virtual FileTime getCreationTime() = 0;
    virtual bool setLastAccessTime(FileTime time) = 0;
    virtual FileTime getLastAccessTime() = 0;
    virtual bool setLastWriteTime(FileTime time) = 0;
    virtual FileTime getLastWriteTime() = 0;
    virtual bool remove() = 0;
    virtual bool makeFile() = 0;
    virtual bool makeDirectory() = 0;
    virtual std::shared_ptr<IIoStream> openIoStream(int options) = 0;
    virtual std::shared_ptr<IInputStream> openInputStream(int options) = 0;
    virtual std::shared_ptr<IOutputStream> openOutputStream(int options) = 0;
    virtual std::shared_ptr<IFile> getParent() = 0;
    virtual std::vector<std::shared_ptr<IFile>> getChildren() = 0;
};

} // namespace QvIO
