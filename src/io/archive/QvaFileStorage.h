// Plugs an archive into the storage manager: every path becomes an archive file, and the
// manager asks whether it exists.
#pragma once

#include "io/IFileStorage.h"
#include "io/archive/IArchiveReader.h"

#include <string>

namespace QvIO {

class QvaFileStorage : public IFileStorage {
public:
    explicit QvaFileStorage(std::shared_ptr<Qva::IArchiveReader> reader) : reader_(std::move(reader)) {}

    // A new archive file for the path as given; empty only when there is no reader.
    std::shared_ptr<IFile> getFile(const std::u16string& path) override;

    std::shared_ptr<Qva::IArchiveReader> getReader() const { return reader_; }

private:
    std::shared_ptr<Qva::IArchiveReader> reader_;
};

// An archive storage over an archive file; empty if the file does not open as an archive
// with this key.
std::shared_ptr<QvaFileStorage> openQvaFileStorage(const std::u16string& path, const std::string& key);
// An archive storage over its own copy of a block of memory.
std::shared_ptr<QvaFileStorage> openQvaFileStorage(const void* data, uint32_t size, const std::string& key);
// The same, taking over the bytes instead of copying them.
std::shared_ptr<QvaFileStorage> openQvaFileStorage(std::vector<uint8_t> bytes, const std::string& key);

} // namespace QvIO
