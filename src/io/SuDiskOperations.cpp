// Disk removal, move and copy over POSIX and std::filesystem, with the runtime's path rules
// (letter-case fallback through the disk layer's path mapping).
#include "io/SuDiskOperations.h"

#include "io/DiskPath.h"
#include "io/File.h"
#include "io/Path.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>

#include <filesystem>
#include <system_error>
#include <vector>

namespace Quorvantis::DiskOperations {

namespace fs = std::filesystem;

namespace {

std::string diskPath(QvIO::Core::File& file)
{
    // This maps the File's own path to its disk path, so both the copy and the removal work on the
    // form the disk layer chose.
    return QvIO::Core::toDiskPath(file.getPath());
}

// The path with every existing part resolved (links, "..", letter case as found).
fs::path resolved(const std::string& path)
{
    std::error_code error;
    // This resolves the part of the path that exists and appends the rest as written. If that
    // fails, the raw path is used so callers still have something to compare.
    fs::path result = fs::weakly_canonical(fs::path(path), error);
    return error ? fs::path(path) : result;
}

bool isWithin(const fs::path& inner, const fs::path& outer)
{
    // Paths are compared element by element: inner lies within outer when outer's elements are a
    // prefix of inner's. Equal paths count as within. Example: /a/b is within /a, while /ab is
    // not, because "ab" differs from "a".
    auto o = outer.begin();
    auto i = inner.begin();
    for (; o != outer.end(); ++o, ++i) {
        if (i == inner.end() || *i != *o)
            return false;
    }
    return true;
}

bool copyTree(const std::u16string& source, const std::u16string& destination,
              std::vector<fs::path>& ancestors)
{
    QvIO::Core::File from(source);
    QvIO::Core::File to(destination);
    if (!from.exists())
        return false;
    const std::string fromDisk = diskPath(from);
    const std::string toDisk = diskPath(to);
    if (!from.isDirectory()) {
        std::error_code error;
        // Anything that is not a directory is copied as one file, replacing an existing
        // destination.
        return fs::copy_file(fromDisk, toDisk, fs::copy_options::overwrite_existing, error) && !error;
    }

    const fs::path real = resolved(fromDisk);
    // Resolved paths are compared so that links or ".." cannot hide that the destination lies
    // inside the source tree.
    if (isWithin(resolved(toDisk), real))
        return false;
    // ancestors holds the resolved directories on the current recursion path. Meeting one again
    // means a link leads back up the tree, so the copy stops there instead of recursing forever.
    for (const fs::path& ancestor : ancestors)
        if (ancestor == real)
            return false;
    if (!to.makeDirectory())
        return false;
    // The directory is pushed before its children are copied and popped after them. On failure the
    // early return leaves it on the vector, but copy discards the vector.
    ancestors.push_back(real);
    for (const std::shared_ptr<QvIO::IFile>& child : from.getChildren()) {
        // Only the child's name is taken, and it is combined onto both parent paths, so the
        // destination mirrors the source names.
        const std::u16string name = QvIO::Path::fileName(child->getPath());
        if (!copyTree(QvIO::Path::combine(from.getPath(), name), QvIO::Path::combine(to.getPath(), name),
                      ancestors))
            return false;
    }
    ancestors.pop_back();
    return true;
}

} // namespace

bool remove(const std::u16string& path)
{
    // The dot-name test runs on the path as the caller gave it, before it is normalised.
    if (!QvIO::Core::namesDiskFile(path) || QvIO::Path::endsInDotName(path))
        return false;
    QvIO::Core::File file(QvIO::Path::normalise(path));
    if (QvIO::Core::holdsCurrentDirectory(file.getPath()))
        return false;
    const std::string disk = diskPath(file);
    std::error_code error;
    // symlink_status does not follow links, so a dangling link is still found and removed. A
    // missing path counts as success because nothing is left there.
    if (fs::symlink_status(disk, error).type() == fs::file_type::not_found)
        return true;
    if (error)
        return false;
    fs::remove_all(disk, error);
    return !error;
}

bool move(const std::u16string& source, const std::u16string& destination)
{
    if (!QvIO::Core::namesDiskFile(source) || !QvIO::Core::namesDiskFile(destination))
        return false;
    QvIO::Core::File from(QvIO::Path::normalise(source));
    QvIO::Core::File to(QvIO::Path::normalise(destination));
    if (!from.exists() || to.exists())
        return false;
    const std::string fromDisk = diskPath(from);
    const std::string toDisk = diskPath(to);
    // RENAME_NOREPLACE makes the check for an existing destination and the rename one atomic step.
    if (renameat2(AT_FDCWD, fromDisk.c_str(), AT_FDCWD, toDisk.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    // File systems without the no-replace flag: the destination was checked just above.
    if (errno == EINVAL || errno == ENOSYS) {
        std::error_code error;
        // The destination is checked again right before the plain rename, which would replace it.
        if (!fs::exists(toDisk, error) && std::rename(fromDisk.c_str(), toDisk.c_str()) == 0)
            return true;
    }
    // A file moves to another file system as a copy followed by the removal of the original.
    if (errno == EXDEV && from.isFile()) {
        std::error_code error;
        // With copy_options::none, copy_file fails if the destination appeared in the meantime, so
        // nothing is overwritten.
        if (!fs::copy_file(fromDisk, toDisk, fs::copy_options::none, error) || error)
            return false;
        if (fs::remove(fromDisk, error))
            return true;
        // If the original cannot be removed, the copy is removed too, so the file is not left in
        // both places.
        fs::remove(toDisk, error);
    }
    return false;
}

bool copy(const std::u16string& source, const std::u16string& destination)
{
    if (!QvIO::Core::namesDiskFile(source) || !QvIO::Core::namesDiskFile(destination))
        return false;
    std::vector<fs::path> ancestors;
    // Both paths are normalised once here; copyTree builds every child path by combining names
    // onto them.
    return copyTree(QvIO::Path::normalise(source), QvIO::Path::normalise(destination), ancestors);
}

} // namespace Quorvantis::DiskOperations
