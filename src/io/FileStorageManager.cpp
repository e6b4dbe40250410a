// Storage lookup. Nothing is cached: every call asks the storages again.
#include "io/FileStorageManager.h"

#include <algorithm>

namespace QvIO {

// Storages are kept sorted by falling priority. A new entry goes before the first one with a lower
// priority, so among equal priorities the one added earlier is asked first: adding 5 to [9, 5, 1]
// gives [9, 5, 5 (new), 1].
bool FileStorageManager::addStorage(uint32_t priority, std::shared_ptr<IFileStorage> storage) {
    if (!storage) return false;
    auto at = std::find_if(storages_.begin(), storages_.end(),
                           [priority](const auto& entry) { return entry.first < priority; });
    storages_.insert(at, {priority, std::move(storage)});
    return true;
}

void FileStorageManager::removeStorage(const std::shared_ptr<IFileStorage>& storage) {
    auto it = std::find_if(storages_.begin(), storages_.end(),
                           [&storage](const auto& entry) { return entry.second == storage; });
    // Only the first registration of that storage is removed, so one added twice remains
    // registered once.
    if (it != storages_.end()) storages_.erase(it);
}

void FileStorageManager::clearStorages() {
    storages_.clear();
}

bool FileStorageManager::setDefaultStorage(std::shared_ptr<IFileStorage> storage) {
    default_ = std::move(storage);
    return true;
}

std::shared_ptr<IFileStorage> FileStorageManager::getDefaultStorage() {
    return default_;
}

// Returns the first entry of findFiles: the file from the highest-priority storage that has it,
// otherwise the default storage's handle, otherwise null.
std::shared_ptr<IFile> FileStorageManager::getFile(const std::u16string& path) {
    auto files = findFiles(path);
    return files.empty() ? nullptr : files.front();
}

std::vector<std::shared_ptr<IFile>> FileStorageManager::findFiles(const std::u16string& path) {
    std::vector<std::shared_ptr<IFile>> files;
    // A copy, so that a storage that changes the registration cannot invalidate the walk.
    const auto storages = storages_;
    for (const auto& [priority, storage] : storages) {
        auto file = storage->getFile(path);
        // Here only files that exist count.
        if (file && file->exists()) files.push_back(std::move(file));
    }
    if (default_) {
        // The default storage's file is added last without an existence check, so it serves paths
        // that no storage holds, including files about to be created.
        if (auto file = default_->getFile(path)) files.push_back(std::move(file));
    }
    return files;
}

} // namespace QvIO
