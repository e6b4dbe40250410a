// One opened video file in the media player: transport, volume, position and the latest
// decoded frame. The player decodes on its own threads and clock; everything here is called
// on the main thread.
#pragma once

#include <cstdint>

namespace QvGraphics {

class IVideoData {
public:
    virtual ~IVideoData() = default;
    // Runs without looping; the paused flag is left as it is.
    virtual bool play() = 0;
    // Runs and starts again from 0 at the end.
    virtual bool loop() = 0;
    // Pauses and rewinds to 0; clears the looped and paused flags.
    virtual bool stop() = 0;
    // Pauses and sets the paused flag.
    virtual bool pause() = 0;
    // Runs again after pause (looped as before); false when not paused.
    virtual bool restart() = 0;
    // The player is running (or about to run).
    virtual bool isPlaying() = 0;
    virtual bool isLooped() = 0;
    virtual bool isPaused() = 0;
    // The media played to its end (or stopped on an error); cleared by stop and setCursor.
    virtual bool isEnded() = 0;
    // 0 (silent) to 1 (full), linear in decibels; false outside that range.
    virtual bool setVolume(float volume) = 0;
    virtual float getVolume() = 0;
    // Seconds from 0 to below getLength(); false otherwise.
    virtual bool setCursor(float seconds) = 0;
    virtual float getCursor() = 0;
    virtual float getLength() = 0;
    // The frame size, known from the start.
    virtual std::uint16_t getWidth() = 0;
    virtual std::uint16_t getHeight() = 0;
    // Copies the newest decoded frame into the frame buffer; false when there is none newer
    // than the one copied last.
    virtual bool lockFrame() = 0;
    virtual bool unlockFrame() = 0;
    // 32: blue, green, red, alpha.
    virtual unsigned getBitsPerPixel() = 0;
    // The frame buffer: top-down rows of getWidth() pixels.
    virtual std::uint8_t* pixelAt(std::uint32_t x, std::uint32_t y) = 0;
    virtual std::uint8_t* rowAt(std::uint32_t y) = 0;
    virtual std::uint8_t* getBits() = 0;
};

} // namespace QvGraphics
