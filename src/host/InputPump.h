// The frame boundary of the input layer: once a pump has dispatched the window's events, the
// input of the next frame is taken (from the devices, or from a replay; recorded when asked),
// so every frame reads one fixed input. A replay that has run out ends the run as the recorded
// run ended, like a closed window (exit code 0).
#pragma once

#include "host/IMessagePump.h"

namespace Quorvantis {

class InputPump final : public IMessagePump {
public:
    explicit InputPump(IMessagePump& events) : events_(events) {}
    bool pump() override;
    void postQuit(int32_t exitCode) override { events_.postQuit(exitCode); }
    int32_t exitCode() const override { return replayEnded_ ? 0 : events_.exitCode(); }

private:
    IMessagePump& events_;
    bool replayEnded_ = false;
};

} // namespace Quorvantis
