// File manager operations: each one asks a fresh managed file.
#include "io/FileManager.h"

#include "io/ManagedFile.h"

namespace QvIO {

// A null manager is refused and leaves the current one in place.
bool FileManager::setStorageManager(std::shared_ptr<IFileStorageManager> manager) {
    if (!manager) return false;
    manager_ = std::move(manager);
    return true;
}

// Each call builds a new ManagedFile over the shared storage manager and caches nothing, so two
// calls for one path give two objects. Without a storage manager the handle is empty.
std::shared_ptr<IFile> FileManager::getFile(const std::u16string& path) {
    if (!manager_) return {};
    return std::make_shared<ManagedFile>(manager_, path);
}

// Without a storage manager there is no file, and every question answers false, 0 or empty.
#define QV_ASK(call, fallback)     \
    auto file = getFile(path);     \
    return file ? file->call : fallback

// Each query builds a managed file through getFile and forwards one call to it. The macro expands
// to a declaration and a return, so it must be the whole body of the function.
bool FileManager::exists(const std::u16string& path) { QV_ASK(exists(), false); }
bool FileManager::isFile(const std::u16string& path) { QV_ASK(isFile(), false); }
bool FileManager::isDirectory(const std::u16string& path) { QV_ASK(isDirectory(), false); }
bool FileManager::isHidden(const std::u16string& path) { QV_ASK(isHidden(), false); }
bool FileManager::isReadOnly(const std::u16string& path) { QV_ASK(isReadOnly(), false); }
// The 0u fallback keeps the conditional's type uint32_t.
uint32_t FileManager::getSize(const std::u16string& path) { QV_ASK(getSize(), 0u); }
bool FileManager::setCreationTime(const std::u16string& path, FileTime time) { QV_ASK(setCreationTime(time), false); }
// FileTime(0) gives the fallback the type of the other branch; 0 stands for no known time.
FileTime FileManager::getCreationTime(const std::u16string& path) { QV_ASK(getCreationTime(), FileTime(0)); }
bool FileManager::setLastAccessTime(const std::u16string& path, FileTime time) { QV_ASK(setLastAccessTime(time), false); }
FileTime FileManager::getLastAccessTime(const std::u16string& path) { QV_ASK(getLastAccessTime(), FileTime(0)); }
bool FileManager::setLastWriteTime(const std::u16string& path, FileTime time) { QV_ASK(setLastWriteTime(time), false); }
FileTime FileManager::getLastWriteTime(const std::u16string& path) { QV_ASK(getLastWriteTime(), FileTime(0)); }

// nullptr becomes the empty stream handle in the conditional, so a missing manager gives no
// stream.
std::shared_ptr<IIoStream> FileManager::openIoStream(const std::u16string& path, int options) {
    QV_ASK(openIoStream(options), nullptr);
}

std::shared_ptr<IInputStream> FileManager::openInputStream(const std::u16string& path, int options) {
    QV_ASK(openInputStream(options), nullptr);
}

std::shared_ptr<IOutputStream> FileManager::openOutputStream(const std::u16string& path, int options) {
    QV_ASK(openOutputStream(options), nullptr);
}

#undef QV_ASK

} // namespace QvIO
