// Opens video files for playback.
#pragma once

#include <memory>
#include <string>

#include "graphics/IFileData.h"
#include "graphics/IVideoData.h"

namespace QvIO {
class IFileManager;
}

namespace QvGraphics {

class IVideoLoader {
public:
    virtual ~IVideoLoader() = default;
    // A prerolled video stopped at 0; empty when the file cannot be opened or played.
    virtual std::shared_ptr<IVideoData> load(const std::shared_ptr<IFileData>& data) = 0;
    // Why the last load failed (the media framework's words where it had any); empty after
    // a success.
    virtual const std::u16string& getLastError() const = 0;
};

// The video loader of the platform's media player, opening files through `manager` (empty:
// the process-wide file manager at each load).
// Defined beside the backend (gst/), so the core library never depends on it.
std::shared_ptr<IVideoLoader> createVideoLoader(std::shared_ptr<QvIO::IFileManager> manager = {});

} // namespace QvGraphics
