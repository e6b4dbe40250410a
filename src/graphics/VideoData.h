// IVideoData over a platform media player: the transport flags, the volume scale, the range
// checks and the frame buffer. The player does the decoding, timing and sound.
#pragma once

#include <memory>
#include <vector>

#include "graphics/IVideoData.h"
#include "graphics/IVideoPlayer.h"

namespace QvGraphics {

class VideoData : public IVideoData {
public:
    // `player` is prerolled and stopped at 0; it must not be empty.
    explicit VideoData(std::shared_ptr<IVideoPlayer> player);

    bool play() override;
    bool loop() override;
    bool stop() override;
    bool pause() override;
    bool restart() override;
    bool isPlaying() override;
    bool isLooped() override;
    bool isPaused() override;
    bool isEnded() override { return player_->isEnded(); }
    bool setVolume(float volume) override;
    float getVolume() override;
    bool setCursor(float seconds) override;
    float getCursor() override;
    float getLength() override;
    std::uint16_t getWidth() override { return width_; }
    std::uint16_t getHeight() override { return height_; }
    bool lockFrame() override;
    bool unlockFrame() override { return true; }
    unsigned getBitsPerPixel() override { return 32; }
    std::uint8_t* pixelAt(std::uint32_t x, std::uint32_t y) override;
    std::uint8_t* rowAt(std::uint32_t y) override { return pixelAt(0, y); }
    std::uint8_t* getBits() override { return pixelAt(0, 0); }

private:
    std::shared_ptr<IVideoPlayer> player_;
    bool looped_ = false;
    bool paused_ = false;
    std::uint16_t width_;
    std::uint16_t height_;
    // Hundredths of a decibel: 0 full, -10000 silent.
    long volume_ = 0;
    // Reused from frame to frame; it only grows.
    std::vector<std::uint8_t> frame_;
};

} // namespace QvGraphics
