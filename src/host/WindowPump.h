// The frame loop's pump on the real event queue: the current window's events, the monitor's
// restore requests, and the end request posted behind everything already waiting.
#pragma once

#include "host/IMessagePump.h"

#include <memory>

namespace QvFrame {
class IMonitor;
}

namespace Quorvantis {

class WindowPump final : public IMessagePump {
public:
    // monitor may be empty; its restore requests are then not serviced.
    explicit WindowPump(std::shared_ptr<QvFrame::IMonitor> monitor);
    // Without a current window: false at once.
    bool pump() override;
    // Without a current window there is nothing to end; the next pump reports the end anyway.
    void postQuit(int32_t exitCode) override;
    int32_t exitCode() const override { return exitCode_; }

private:
    std::shared_ptr<QvFrame::IMonitor> monitor_;
    int32_t exitCode_ = 0;
};

} // namespace Quorvantis
