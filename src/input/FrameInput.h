// The input of the current frame, for the whole process: the state every getter reads, taken
// once per frame (after the window's events were dispatched) from the devices or from a
// replay, and written to a recording when one is made. Between two frames nothing a script can
// read changes, so a replayed run reads exactly what the recorded one read. Host thread only.
#pragma once

#include "input/IDevices.h"
#include "input/InputState.h"

#include <filesystem>
#include <memory>
#include <string>

namespace QvInput {

class FrameRecorder;
class FrameReplayer;

class FrameInput {
public:
    FrameInput();
    ~FrameInput();
    FrameInput(const FrameInput&) = delete;
    FrameInput& operator=(const FrameInput&) = delete;

    const InputState& state() const { return state_; }
    // Wheel notches towards the user since the process started; wheel getters count its changes.
    int64_t wheelTotal() const { return wheelTotal_; }
    // Whether the frame was taken for this window and the window has the keyboard focus.
    bool isActive(void* window) const { return state_.active && window == window_; }

    // The devices live frames are read from; empty detaches them (frames then hold nothing).
    void attachDevices(std::shared_ptr<IDevices> devices);
    // From now on frames come from the recording instead of the devices; false with a message
    // when the file cannot be read or is not a recording.
    bool replay(const std::filesystem::path& file, std::string& error);
    // From now on every frame taken is also written to the file; false with a message when it
    // cannot be created.
    bool record(const std::filesystem::path& file, std::string& error);
    // Back to live frames with nothing recorded, no devices and an empty state.
    void reset();

    // Takes the next frame for the window (an SDL_Window*, or null). False when the replay has
    // run out (the state is then left as it was); replayError() says whether it broke off.
    bool advance(void* window);
    const std::string& replayError() const;

    // Puts the cursor at client coordinates: the frame reads the new place at once and the
    // system cursor follows (except during a replay, whose next frame has the place anyway).
    void moveCursor(int32_t x, int32_t y);
    // Shows or hides the system cursor over the window.
    void showCursor(bool shown);

private:
    InputState state_;
    int64_t wheelTotal_ = 0;
    void* window_ = nullptr;
    std::shared_ptr<IDevices> devices_;
    std::unique_ptr<FrameRecorder> recorder_;
    std::unique_ptr<FrameReplayer> replayer_;
};

// The process's frame input.
FrameInput& frameInput();

} // namespace QvInput
