// The headless tools at frame ends: screenshots of numbered frames and the last frame to run.
// Frames count from 1: frame N is the loop turn that resumes the script for the N-th time,
// and its screenshot is the screen as presented at the end of that turn.
#pragma once

#include "host/CommandLine.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace Quorvantis {

// What the host may ask of the screen; the executable supplies them from the graphics library.
struct ScreenServices {
    // Saves the screen as presented last to a PNG file; false when it cannot.
    std::function<bool(const std::filesystem::path& file)> save;
    // Replaces the picture with an error report (UTF-8) and presents it; false when it cannot.
    std::function<bool(const std::string& report)> showReport;
};

class FrameTools {
public:
    // Screenshot files are used as given (absolute, or relative to the current directory).
    FrameTools(std::vector<Screenshot> screenshots, uint64_t lastFrame, ScreenServices screen);

    // After a frame's end hooks: saves its screenshots (a failure is told on standard error);
    // false when this frame was the last to run.
    bool frameEnded();
    // Frames ended so far.
    uint64_t frames() const { return frames_; }
    // After the run: tells on standard error of screenshots whose frame never came.
    void runEnded() const;

private:
    std::vector<Screenshot> screenshots_;
    uint64_t lastFrame_;
    ScreenServices screen_;
    uint64_t frames_ = 0;
};

} // namespace Quorvantis
