// Archive files: every question goes to the reader with the path as given.
#include "io/archive/QvaFile.h"

#include "io/Path.h"
#include "io/archive/QvaInputStream.h"

namespace QvIO {

bool QvaFile::exists() {
    return reader_ && reader_->exists(path_);
}

bool QvaFile::isFile() {
    return reader_ && reader_->isFile(path_);
}

bool QvaFile::isDirectory() {
    return reader_ && reader_->isDirectory(path_);
}

uint32_t QvaFile::getSize() {
    return reader_ ? reader_->getSize(path_) : 0;
}

std::shared_ptr<IInputStream> QvaFile::openInputStream(int options) {
    if (!isFile()) return {};
    auto stream = std::make_shared<QvaInputStream>(reader_->read(path_));
    if (options & END) stream->seek(stream->length());
    return stream;
}

std::shared_ptr<IFile> QvaFile::getParent() {
    return std::make_shared<QvaFile>(reader_, Path::parent(Path::normalise(path_)));
}

std::vector<std::shared_ptr<IFile>> QvaFile::getChildren() {
    std::vector<std::shared_ptr<IFile>> children;
    if (!isDirectory()) return children;
    for (const auto& name : reader_->getNames()) {
        std::u16string normalised = Path::normalise(name);
        // An entry such as "dir\\.." is no child of dir: it would name dir's parent.
        if (Path::isPlainName(Path::fileName(normalised)) && Path::pathEquals(Path::parent(normalised), path_)) {
            children.push_back(std::make_shared<QvaFile>(reader_, normalised));
        }
    }
    return children;
}

} // namespace QvIO
