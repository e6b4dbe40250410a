// Where each frame's input comes from and goes to.
#include "input/FrameInput.h"

#include "input/FrameRecorder.h"
#include "input/FrameReplayer.h"

namespace QvInput {

// Defined here rather than in the header because the recorder and replayer are only
// forward-declared there, and std::unique_ptr needs their complete types to destroy them.
FrameInput::FrameInput() = default;
FrameInput::~FrameInput() = default;

void FrameInput::attachDevices(std::shared_ptr<IDevices> devices)
{
    devices_ = std::move(devices);
}

bool FrameInput::replay(const std::filesystem::path& file, std::string& error)
{
    std::unique_ptr<FrameReplayer> replayer = FrameReplayer::open(file, error);
    if (!replayer)
        return false;
    replayer_ = std::move(replayer);
    return true;
}

bool FrameInput::record(const std::filesystem::path& file, std::string& error)
{
    std::unique_ptr<FrameRecorder> recorder = FrameRecorder::open(file, error);
    if (!recorder)
        return false;
    recorder_ = std::move(recorder);
    return true;
}

void FrameInput::reset()
{
    state_ = InputState{};
    wheelTotal_ = 0;
    window_ = nullptr;
    devices_.reset();
    recorder_.reset();
    replayer_.reset();
}

bool FrameInput::advance(void* window)
{
    InputState next;
    // A replay takes precedence over attached devices; with neither, the frame stays a default
    // InputState.
    if (replayer_) {
        if (!replayer_->next(next))
            return false;
    } else if (devices_) {
        devices_->read(window, next);
    }
    // Reached only with a frame in hand, so a finished replay leaves the window, the state and the
    // wheel total untouched.
    window_ = window;
    state_ = next;
    wheelTotal_ += state_.wheel;
    if (recorder_)
        recorder_->write(state_);
    return true;
}

const std::string& FrameInput::replayError() const
{
    // A static empty string keeps the returned reference valid when no replay is set.
    static const std::string none;
    return replayer_ ? replayer_->error() : none;
}

// Worked example: screenX 500 with cursorX 100, moved to x 150, gives screenX 550; the sum is
// formed in 64 bits before saturate32, so the intermediate value cannot overflow int32.
void FrameInput::moveCursor(int32_t x, int32_t y)
{
    // The window's place on the screen is what separates the two coordinates.
    state_.screenX = saturate32(int64_t{state_.screenX} - state_.cursorX + x);
    state_.screenY = saturate32(int64_t{state_.screenY} - state_.cursorY + y);
    state_.cursorX = x;
    state_.cursorY = y;
    if (devices_ && !replayer_)
        devices_->warpCursor(window_, x, y);
}

void FrameInput::showCursor(bool shown)
{
    if (devices_)
        devices_->showCursor(shown);
}

FrameInput& frameInput()
{
    static FrameInput instance;
    return instance;
}

} // namespace QvInput
