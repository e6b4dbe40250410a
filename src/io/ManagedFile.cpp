// Managed files: every operation looks the path up again.
#include "io/ManagedFile.h"

#include "io/Path.h"

#include <map>

namespace QvIO {

// With no manager there is nothing to look up, so every query below then answers false, 0 or null.
std::shared_ptr<IFile> ManagedFile::resolve() {
    return manager_ ? manager_->getFile(path_) : nullptr;
}

// Walks the results in the order findFiles gives them and skips read-only entries, so a read-only
// copy ahead of a writable one does not block writing.
std::shared_ptr<IFile> ManagedFile::firstWritable() {
    if (!manager_) return {};
    for (auto& file : manager_->findFiles(path_)) {
        if (!file->isReadOnly()) return file;
    }
    return {};
}

bool ManagedFile::exists() {
    auto f = resolve();
    return f && f->exists();
}

bool ManagedFile::isFile() {
    auto f = resolve();
    return f && f->isFile();
}

bool ManagedFile::isDirectory() {
    auto f = resolve();
    return f && f->isDirectory();
}

bool ManagedFile::isHidden() {
    auto f = resolve();
    return f && f->isHidden();
}

bool ManagedFile::isReadOnly() {
    auto f = resolve();
    return f && f->isReadOnly();
}

// A missing file reports size 0, the same as an empty one.
uint32_t ManagedFile::getSize() {
    auto f = resolve();
    return f ? f->getSize() : 0;
}

bool ManagedFile::setCreationTime(FileTime time) {
    auto f = resolve();
    return f && f->setCreationTime(time);
}

FileTime ManagedFile::getCreationTime() {
    auto f = resolve();
    return f ? f->getCreationTime() : 0;
}

bool ManagedFile::setLastAccessTime(FileTime time) {
    auto f = resolve();
    return f && f->setLastAccessTime(time);
}

FileTime ManagedFile::getLastAccessTime() {
    auto f = resolve();
    return f ? f->getLastAccessTime() : 0;
}

bool ManagedFile::setLastWriteTime(FileTime time) {
    auto f = resolve();
    return f && f->setLastWriteTime(time);
}

FileTime ManagedFile::getLastWriteTime() {
    auto f = resolve();
    return f ? f->getLastWriteTime() : 0;
}

bool ManagedFile::remove() {
    // Checked before any lookup, so "saves\..", "saves\." or a path that normalises to empty is
    // refused even when it resolves.
    if (Path::endsInDotName(path_)) return false;
    auto f = resolve();
    return f && f->remove();
}

bool ManagedFile::makeFile() {
    auto f = resolve();
    return f && f->makeFile();
}

bool ManagedFile::makeDirectory() {
    auto f = resolve();
    return f && f->makeDirectory();
}

std::shared_ptr<IIoStream> ManagedFile::openIoStream(int options) {
    auto f = firstWritable();
    return f ? f->openIoStream(options) : nullptr;
}

std::shared_ptr<IOutputStream> ManagedFile::openOutputStream(int options) {
    auto f = firstWritable();
    return f ? f->openOutputStream(options) : nullptr;
}

std::shared_ptr<IInputStream> ManagedFile::openInputStream(int options) {
    if (!manager_) return {};
    // Directories among the results are passed over, so a directory of the same name in an earlier
    // storage does not hide a file in a later one.
    for (auto& file : manager_->findFiles(path_)) {
        if (file->isFile()) return file->openInputStream(options);
    }
    return {};
}

std::shared_ptr<IFile> ManagedFile::getParent() {
    auto pos = path_.rfind(u'\\');
    // No separator, or only a leading one as in "\data", leaves no parent; "data\saves\a.sav"
    // gives a handle on "data\saves" with the same manager.
    if (pos == std::u16string::npos || pos == 0) return {};
    return std::make_shared<ManagedFile>(manager_, Path::normalise(path_.substr(0, pos)));
}

std::vector<std::shared_ptr<IFile>> ManagedFile::getChildren() {
    std::vector<std::shared_ptr<IFile>> result;
    // isDirectory asks only the first resolved entry; if that is a file, nothing is listed.
    if (!manager_ || !isDirectory()) return result;
    std::map<std::u16string, std::shared_ptr<IFile>> byName;
    for (auto& directory : manager_->findFiles(path_)) {
        // The walk ends at the first result that is not a directory, so storages after it add no
        // names.
        if (!directory->isDirectory()) break;
        for (auto& child : directory->getChildren()) {
            // Only a plain name stays below this directory once combined ("..", say, would
            // name the directory's parent).
            std::u16string name = Path::fileName(child->getPath());
            if (!Path::isPlainName(name) || byName.count(name)) continue;
            // Each child is a new managed handle on the combined path, not the listed entry, so it
            // resolves afresh; the first storage to list a name wins.
            byName.emplace(name, std::make_shared<ManagedFile>(manager_, Path::combine(path_, name)));
        }
    }
    // The map yields names in ordinal order: listings "b","a" and "a","c" give a, b, c.
    for (auto& [name, file] : byName) result.push_back(file);
    return result;
}

} // namespace QvIO
