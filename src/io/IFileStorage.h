// Where files come from: the disk, an archive, or the manager that routes between them.
#pragma once

#include "io/IFile.h"

#include <memory>
#include <string>

namespace QvIO {

class IFileStorage {
public:
    virtual ~IFileStorage() = default;
    // May return an empty handle.
    virtual std::shared_ptr<IFile> getFile(const std::u16string& path) = 0;
};

} // namespace QvIO
