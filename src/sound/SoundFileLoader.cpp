// Loads sound files through the process-wide file manager.
#include "sound/SoundFileLoader.h"

#include "io/FileManagerSetup.h"
#include "io/IInputStream.h"
#include "sound/FileData.h"

namespace Quorvantis {

std::shared_ptr<QvSound::IFileData> SoundFileLoader::load(const std::u16string& path)
{
    auto manager = QvIO::getFileManager();
    if (!manager)
        return {};
    auto stream = manager->openInputStream(path, 0);
    if (!stream || stream->isClosed())
        return {};
    std::vector<std::uint8_t> bytes = stream->readAll();
    if (bytes.size() != stream->length())
        return {}; // a read error part way: not the whole file
    return std::make_shared<QvSound::FileData>(path, std::move(bytes));
}

} // namespace Quorvantis
