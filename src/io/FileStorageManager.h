// The storage manager: storages kept in descending priority, stable for equal priorities.
#pragma once

#include "io/IFileStorageManager.h"

#include <utility>

namespace QvIO {

// Keeps the registered storages in lookup order next to an optional default storage, and answers
// path lookups by walking them in that order.
class FileStorageManager : public IFileStorageManager {
public:
    bool addStorage(uint32_t priority, std::shared_ptr<IFileStorage> storage) override;
    void removeStorage(const std::shared_ptr<IFileStorage>& storage) override;
    void clearStorages() override;
    bool setDefaultStorage(std::shared_ptr<IFileStorage> storage) override;
    std::shared_ptr<IFileStorage> getDefaultStorage() override;
    std::shared_ptr<IFile> getFile(const std::u16string& path) override;
    std::vector<std::shared_ptr<IFile>> findFiles(const std::u16string& path) override;

private:
    // Each entry pairs a storage with the priority it was added with. The vector order is the
    // lookup order, so a new entry goes after every entry of equal or higher priority.
    std::vector<std::pair<uint32_t, std::shared_ptr<IFileStorage>>> storages_;
    // Asked after every entry in storages_. clearStorages leaves it in place.
    std::shared_ptr<IFileStorage> default_;
};

} // namespace QvIO
