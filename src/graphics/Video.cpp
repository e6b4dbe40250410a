// The per-frame update of a video: the newest frame into the texture, then the end of the video.
#include "graphics/Video.h"

#include <algorithm>
#include <cstring>

namespace QvGraphics {

Video::~Video() {
    stop();
}

void Video::onFrameStart() {
    if (!data_ || !texture_ || !data_->isPlaying()) return;
    // The newest frame first: at the end that is the video's last frame, which a stopped video
    // keeps showing however slowly the program ran.
    if (data_->lockFrame()) {
        copyFrame();
        data_->unlockFrame();
    }
    // A length of 0 is unknown: such a video runs until the player itself reports the end.
    const float length = data_->getLength();
    if (!data_->isEnded() && !(length > 0.0f && length <= data_->getCursor())) return;
    const bool looped = data_->isLooped();
    data_->stop();
    // Looping starts again from 0, whose picture comes at the next frame start.
    if (looped) data_->loop();
}

void Video::copyFrame() {
    if (data_->getBitsPerPixel() != 32) return;
    auto buffer = texture_->lock();
    if (!buffer) return;
    const std::uint32_t rows = std::min<std::uint32_t>(buffer->getHeight(), data_->getHeight());
    const std::uint32_t columns = std::min<std::uint32_t>(buffer->getWidth(), data_->getWidth());
    for (std::uint32_t y = 0; y < rows; ++y) std::memcpy(buffer->rowAt(y), data_->rowAt(y), std::size_t(columns) * 4);
    texture_->unlock();
}

} // namespace QvGraphics
