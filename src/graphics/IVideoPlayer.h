// The platform's media player under VideoData: runs, pauses and seeks one media file on its
// own clock and hands out its newest decoded frame. Backends implement it (gst/); the
// transport flags, volume scale and range checks live above it, in VideoData.
#pragma once

#include <cstdint>
#include <vector>

namespace QvGraphics {

class IVideoPlayer {
public:
    virtual ~IVideoPlayer() = default;
    virtual bool run() = 0;
    virtual bool pause() = 0;
    // Running, or on its way there; false once the player has failed.
    virtual bool isRunning() = 0;
    // The media played to its end, or the player failed; cleared by a seek.
    virtual bool isEnded() = 0;
    // Moves to `seconds` and returns once the picture there is ready (or a time limit passed).
    virtual bool seek(double seconds) = 0;
    // Seconds; the duration once the end was reached.
    virtual double getPosition() = 0;
    // Seconds; 0 while unknown (the position reached at the end stands in for it then).
    virtual double getDuration() = 0;
    // Linear gain, 0 silent to 1 full.
    virtual bool setGain(double gain) = 0;
    virtual std::uint16_t getWidth() = 0;
    virtual std::uint16_t getHeight() = 0;
    // Copies the newest frame not taken yet into `frame` as top-down rows of getWidth()
    // blue-green-red-alpha pixels, growing it to fit; false when no newer frame exists.
    virtual bool takeFrame(std::vector<std::uint8_t>& frame) = 0;
};

} // namespace QvGraphics
