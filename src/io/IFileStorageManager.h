// The ordered set of storages that one virtual file system consults, plus a default
// storage that answers last for paths nobody holds (so new files can be made).
#pragma once

#include "io/IFileStorage.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace QvIO {

class IFileStorageManager {
public:
    virtual ~IFileStorageManager() = default;
    // Larger priorities are consulted first; equal ones in the order they were added.
    // false for an empty handle.
    virtual bool addStorage(uint32_t priority, std::shared_ptr<IFileStorage> storage) = 0;
    // Removes the first entry, in lookup order, holding this very storage.
    virtual void removeStorage(const std::shared_ptr<IFileStorage>& storage) = 0;
    // Removes every registered entry; the default storage stays.
    virtual void clearStorages() = 0;
    // An empty handle clears it; always true.
    virtual bool setDefaultStorage(std::shared_ptr<IFileStorage> storage) = 0;
    virtual std::shared_ptr<IFileStorage> getDefaultStorage() = 0;
    // The first of findFiles(path); empty when there is none.
    virtual std::shared_ptr<IFile> getFile(const std::u16string& path) = 0;
    // Existing files of the storages in lookup order, then the default storage's file.
    virtual std::vector<std::shared_ptr<IFile>> findFiles(const std::u16string& path) = 0;
};

} // namespace QvIO
