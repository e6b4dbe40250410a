// Graphics.Video: the script class around a video file played into an image that canvases
// draw like any other, with transport, volume, position and length.
#pragma once

#include "graphics/IVideo.h"
#include "graphics/SuImage.h"
#include "script/ClassBinding.h"

namespace Quorvantis {

class ScVideo : public SuImage {
public:
    using ScriptBase = SuImage;

    explicit ScVideo(std::shared_ptr<QvGraphics::IVideo> video) : SuImage(video), video_(std::move(video)) {}

    bool play() { return video_->play(); }
    bool loop() { return video_->loop(); }
    bool stop() { return video_->stop(); }
    bool pause() { return video_->pause(); }
    bool restart() { return video_->restart(); }
    bool isPlaying() { return video_->isPlaying(); }
    bool isLooped() { return video_->isLooped(); }
    bool isPaused() { return video_->isPaused(); }
    bool setVolume(float volume) { return video_->setVolume(volume); }
    float getVolume() { return video_->getVolume(); }
    bool setCursor(float seconds) { return video_->setCursor(seconds); }
    float getCursor() { return video_->getCursor(); }
    float getLength() { return video_->getLength(); }

    // Video(path); a file that does not play throws its Japanese message with the path, and
    // in debug mode the reason is printed on the console first.
    static const Script::ClassSpec& scriptClass();

private:
    std::shared_ptr<QvGraphics::IVideo> video_;
};

} // namespace Quorvantis
