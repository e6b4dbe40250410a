// Directory storage: every path names a disk file, whether it exists or not, except the empty
// path and one holding a zero unit.
#include "io/FileStorage.h"

#include "io/DiskPath.h"
#include "io/File.h"

namespace QvIO::Core {

std::shared_ptr<IFile> FileStorage::getFile(const std::u16string& path) {
    if (!namesDiskFile(path)) return {};
    return std::make_shared<File>(path);
}

} // namespace QvIO::Core
