// Opens files for the graphics loaders through the file manager.
#include "graphics/GraphicsFileLoader.h"

#include "graphics/StaticFileData.h"
#include "graphics/StreamFileData.h"
#include "io/FileManagerSetup.h"
#include "io/Path.h"

namespace Quorvantis {

std::shared_ptr<QvGraphics::IFileData> GraphicsFileLoader::load(const std::u16string& path) {
    // A manager given at construction wins; otherwise the process-wide one is looked up on every
    // call.
    auto manager = manager_ ? manager_ : QvIO::getFileManager();
    if (!manager) return {};
    // The normalised path both opens the stream and names the returned data.
    const std::u16string normalised = QvIO::Path::normalise(path);
    auto stream = manager->openInputStream(normalised, 0);
    if (!stream || stream->isClosed()) return {};
    const std::uint32_t size = stream->remaining();
    // A file of exactly 1,024,000 bytes or more keeps its stream open instead of being read into
    // memory.
    if (size >= STATIC_FILE_DATA_LIMIT) return std::make_shared<StreamFileData>(normalised, std::move(stream));
    std::vector<std::uint8_t> bytes = stream->readAll();
    // A short read returns nothing rather than partial data.
    if (bytes.size() != size) return {};
    return std::make_shared<StaticFileData>(normalised, std::move(bytes));
}

} // namespace Quorvantis
