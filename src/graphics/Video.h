// A video and the texture of its frame size. Registered with the graphics context as a
// frame callback: at each frame start of a playing video it copies the newest decoded frame
// into the texture (at most one copy per frame), then stops or loops it at its end.
#pragma once

#include "graphics/ICallback.h"
#include "graphics/IVideo.h"
#include "graphics/IVideoData.h"

namespace QvGraphics {

class Video : public IVideo, public ICallback {
public:
    Video(std::shared_ptr<IVideoData> data, std::shared_ptr<ITexture> texture)
        : data_(std::move(data)), texture_(std::move(texture)) {}
    // Stops the video before the data goes.
    ~Video() override;

    std::uint16_t getWidth() const override { return texture_ ? texture_->getWidth() : 0; }
    std::uint16_t getHeight() const override { return texture_ ? texture_->getHeight() : 0; }
    std::shared_ptr<ITexture> getTexture() const override { return texture_; }
    bool getRegion(ImageRegion& out) const override {
        out = ImageRegion{texture_, 0, 0, getWidth(), getHeight()};
        return texture_ != nullptr;
    }

    bool play() override { return data_ && data_->play(); }
    bool loop() override { return data_ && data_->loop(); }
    bool stop() override { return data_ && data_->stop(); }
    bool pause() override { return data_ && data_->pause(); }
    bool restart() override { return data_ && data_->restart(); }
    bool isPlaying() override { return data_ && data_->isPlaying(); }
    bool isLooped() override { return data_ && data_->isLooped(); }
    bool isPaused() override { return data_ && data_->isPaused(); }
    bool setVolume(float volume) override { return data_ && data_->setVolume(volume); }
    float getVolume() override { return data_ ? data_->getVolume() : 0.0f; }
    bool setCursor(float seconds) override { return data_ && data_->setCursor(seconds); }
    float getCursor() override { return data_ ? data_->getCursor() : 0.0f; }
    float getLength() override { return data_ ? data_->getLength() : 0.0f; }

    bool isFinished() override { return false; }
    void onFrameStart() override;
    void onContextEnd() override { stop(); }

private:
    void copyFrame();

    std::shared_ptr<IVideoData> data_;
    std::shared_ptr<ITexture> texture_;
};

} // namespace QvGraphics
