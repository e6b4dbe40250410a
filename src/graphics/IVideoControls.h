// What a script controls on a video: transport, volume and position. Shared by the video
// data and the video drawn as an image, which forwards to it.
#pragma once

namespace QvGraphics {

class IVideoControls {
public:
    virtual ~IVideoControls() = default;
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
    // 0 (silent) to 1 (full), linear in decibels; false outside that range.
    virtual bool setVolume(float volume) = 0;
    virtual float getVolume() = 0;
    // Seconds from 0 to below getLength(); false otherwise.
    virtual bool setCursor(float seconds) = 0;
    virtual float getCursor() = 0;
    virtual float getLength() = 0;
};

} // namespace QvGraphics
