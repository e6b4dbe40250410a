// Opens video files for the platform's media player: the file data's path is opened again
// through the file manager as a stream of its own, which the player reads on its threads
// with random access, so videos in directories, archives and the linked data block all play.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "graphics/IVideoLoader.h"
#include "graphics/IVideoPlayer.h"
#include "io/IFileManager.h"

namespace QvGraphics {

class VideoLoader : public IVideoLoader {
public:
    // Opens and prerolls a player on the stream; empty with `error` set on failure.
    using OpenPlayer =
        std::function<std::shared_ptr<IVideoPlayer>(std::shared_ptr<QvIO::IInputStream> stream, std::u16string& error)>;

    // Without a manager, the process-wide file manager is asked at each load.
    explicit VideoLoader(OpenPlayer open, std::shared_ptr<QvIO::IFileManager> manager = {})
        : open_(std::move(open)), manager_(std::move(manager)) {}

    std::shared_ptr<IVideoData> load(const std::shared_ptr<IFileData>& data) override;
    const std::u16string& getLastError() const override { return error_; }

private:
    OpenPlayer open_;
    std::shared_ptr<QvIO::IFileManager> manager_;
    std::u16string error_;
};

} // namespace QvGraphics
