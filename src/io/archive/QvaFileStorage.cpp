// Archive storages and the factories that open them from a file or from memory.
#include "io/archive/QvaFileStorage.h"

#include "io/archive/ArchiveReader.h"
#include "io/archive/FileSource.h"
#include "io/archive/MemorySource.h"
#include "io/archive/QvaFile.h"

namespace QvIO {
namespace {

std::shared_ptr<QvaFileStorage> openOn(std::shared_ptr<Qva::ISource> source, const std::string& key) {
    // A null source, such as one that MemorySource::create refused, gives no storage.
    if (!source) return {};
    auto reader = std::make_shared<Qva::ArchiveReader>();
    // The source moves into the reader. If the header or entry chain does not read with this key,
    // no storage is made.
    if (!reader->open(std::move(source), key)) return {};
    return std::make_shared<QvaFileStorage>(reader);
}

} // namespace

std::shared_ptr<IFile> QvaFileStorage::getFile(const std::u16string& path) {
    // No existence check is made here; each QvaFile answers exists itself through the shared
    // reader.
    if (!reader_) return {};
    return std::make_shared<QvaFile>(reader_, path);
}

std::shared_ptr<QvaFileStorage> openQvaFileStorage(const std::u16string& path, const std::string& key) {
    auto source = std::make_shared<Qva::FileSource>();
    // A path that is not a regular file fails here, before any reader is made.
    if (!source->open(path)) return {};
    return openOn(source, key);
}

std::shared_ptr<QvaFileStorage> openQvaFileStorage(const void* data, uint32_t size, const std::string& key) {
    // The memory is copied into the source.
    return openOn(Qva::MemorySource::create(data, size), key);
}

std::shared_ptr<QvaFileStorage> openQvaFileStorage(std::vector<uint8_t> bytes, const std::string& key) {
    // The vector is taken over, with no second copy.
    return openOn(Qva::MemorySource::create(std::move(bytes)), key);
}

} // namespace QvIO
