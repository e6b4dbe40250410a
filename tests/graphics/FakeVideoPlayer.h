// A media player driven by the test: it runs, pauses and seeks at once, and hands out a
// frame of one shade each time the test "decodes" one.
#pragma once

#include <vector>

#include "graphics/IVideoPlayer.h"

namespace QvGraphicsTest {

class FakeVideoPlayer : public QvGraphics::IVideoPlayer {
public:
    FakeVideoPlayer(std::uint16_t width = 4, std::uint16_t height = 2) : width_(width), height_(height) {}

    bool run() override { return setRunning(true); }
    bool pause() override { return setRunning(false); }
    bool isRunning() override { return running; }
    bool isEnded() override { return ended; }
    bool seek(double seconds) override {
        if (refuse) return false;
        position = seconds;
        ended = false;
        return true;
    }
    double getPosition() override { return position; }
    double getDuration() override { return duration; }
    bool setGain(double value) override {
        if (refuse) return false;
        gain = value;
        return true;
    }
    std::uint16_t getWidth() override { return width_; }
    std::uint16_t getHeight() override { return height_; }
    bool takeFrame(std::vector<std::uint8_t>& frame) override {
        if (decoded_ == taken_) return false;
        taken_ = decoded_;
        frame.assign(std::size_t(width_) * height_ * 4, shade_);
        ++framesTaken;
        return true;
    }

    // A new frame whose every byte is `shade`.
    void decode(std::uint8_t shade) {
        shade_ = shade;
        ++decoded_;
    }

    bool running = false;
    bool refuse = false;
    bool ended = false;
    double position = 0.0;
    double duration = 3.0;
    double gain = 1.0;
    int framesTaken = 0;

private:
    bool setRunning(bool value) {
        if (refuse) return false;
        running = value;
        return true;
    }

    std::uint16_t width_;
    std::uint16_t height_;
    std::uint8_t shade_ = 0;
    int decoded_ = 0;
    int taken_ = 0;
};

} // namespace QvGraphicsTest
