// A video drawn like any image: its texture shows the playing video's latest frame.
#pragma once

#include <cstdint>
#include <memory>

#include "graphics/ITexture.h"

namespace QvGraphics {

class IVideo {
public:
    virtual ~IVideo() = default;
    virtual std::uint16_t getWidth() const = 0;
    virtual std::uint16_t getHeight() const = 0;
    virtual std::shared_ptr<ITexture> getTexture() const = 0;
    // Transport, volume and position as IVideoData has them.
    virtual bool play() = 0;
    virtual bool loop() = 0;
    virtual bool stop() = 0;
    virtual bool pause() = 0;
    virtual bool restart() = 0;
    virtual bool isPlaying() = 0;
    virtual bool isLooped() = 0;
    virtual bool isPaused() = 0;
    virtual bool setVolume(float volume) = 0;
    virtual float getVolume() = 0;
    virtual bool setCursor(float seconds) = 0;
    virtual float getCursor() = 0;
    virtual float getLength() = 0;
};

} // namespace QvGraphics
