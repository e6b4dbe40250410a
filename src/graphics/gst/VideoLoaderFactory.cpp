// The one place that picks the media player behind the video loader.
#include "graphics/VideoLoader.h"
#include "graphics/gst/GstVideoPlayer.h"

namespace QvGraphics {

std::shared_ptr<IVideoLoader> createVideoLoader(std::shared_ptr<QvIO::IFileManager> manager) {
    return std::make_shared<VideoLoader>(&Gst::openGstVideoPlayer, std::move(manager));
}

} // namespace QvGraphics
