// The directory storage: hands out disk files for paths, resolved against the current
// directory.
#pragma once

#include "io/IFileStorage.h"

namespace QvIO::Core {

class FileStorage : public IFileStorage {
public:
    // An empty handle for the empty path; otherwise a new disk file for the path.
    std::shared_ptr<IFile> getFile(const std::u16string& path) override;
};

} // namespace QvIO::Core
