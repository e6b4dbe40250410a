// The per-frame update of a video: the newest frame into the texture, then the end of the video.
#include "graphics/Video.h"

#include <algorithm>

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
    const std::uint8_t* pixels = data_->rowAt(0);
    if (data_->getBitsPerPixel() != 32 || !pixels) return;
    // Written, never read: update() moves only the frame to the device, where a lock would first
    // read the whole texture back.
    const std::uint16_t rows = std::min(texture_->getHeight(), data_->getHeight());
    const std::uint16_t columns = std::min(texture_->getWidth(), data_->getWidth());
    texture_->update(0, 0, columns, rows, pixels, std::uint32_t(data_->getWidth()) * 4);
}

} // namespace QvGraphics
