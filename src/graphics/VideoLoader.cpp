// Video files through the file manager into the media player.
#include "graphics/VideoLoader.h"

#include "graphics/VideoData.h"
#include "io/FileManagerSetup.h"

namespace QvGraphics {

std::shared_ptr<IVideoData> VideoLoader::load(const std::shared_ptr<IFileData>& data) {
    error_.clear();
    if (!data) {
        error_ = u"no file";
        return nullptr;
    }
    // Asked again at each load, so a file manager set up after this loader was built is still
    // found.
    auto manager = manager_ ? manager_ : QvIO::getFileManager();
    auto stream = manager ? manager->openInputStream(data->getPath(), 0) : nullptr;
    if (!stream || stream->isClosed()) {
        error_ = u"cannot open " + data->getPath();
        return nullptr;
    }
    auto player = open_ ? open_(std::move(stream), error_) : nullptr;
    if (!player) {
        // A message the opener wrote is kept; only an empty one gets this generic text.
        if (error_.empty()) error_ = u"cannot play " + data->getPath();
        return nullptr;
    }
    // The opener may have written into error_ even while returning a player, so a successful load
    // always leaves it empty.
    error_.clear();
    return std::make_shared<VideoData>(std::move(player));
}

} // namespace QvGraphics
