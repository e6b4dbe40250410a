// Script files: opened through the process-wide file manager, so they may lie in the program
// directory, an archive or the linked data block, and read whole through a text reader with
// the Shift_JIS decoder.
#include "script/ScriptFile.h"

#include "io/Encoding.h"
#include "io/FileManagerSetup.h"
#include "io/Path.h"
#include "io/TextFactory.h"

namespace Quorvantis::Script {

std::optional<std::u16string> readScriptFile(std::u16string_view path)
{
    const std::shared_ptr<QvIO::IFileManager> files = QvIO::getFileManager();
    if (!files)
        return std::nullopt;
    std::shared_ptr<QvIO::IInputStream> stream =
        files->openInputStream(QvIO::Path::normalise(std::u16string(path)), 0);
    // A file with no bytes is an empty script, not a missing one.
    if (!stream)
        return std::nullopt;
    const std::shared_ptr<QvIO::IStreamReader> reader =
        QvIO::createStreamReader(stream, QvIO::createDecoder(QvIO::Encoding::SJIS));
    if (!reader)
        return std::nullopt;
    return reader->readAll();
}

} // namespace Quorvantis::Script
