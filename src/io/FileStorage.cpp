// Directory storage: every path names a disk file, whether it exists or not.
#include "io/FileStorage.h"

#include "io/File.h"

namespace QvIO::Core {

std::shared_ptr<IFile> FileStorage::getFile(const std::u16string& path) {
    if (path.empty()) return {};
    return std::make_shared<File>(path);
}

} // namespace QvIO::Core
