// What the frame loop needs of the window's event queue: empty it without waiting, and an end
// request carrying the exit code that is delivered after the events already waiting.
#pragma once

#include <cstdint>

namespace Quorvantis {

class IMessagePump {
public:
    virtual ~IMessagePump() = default;
    // Dispatches every waiting event; false once the end request was taken (or no window).
    virtual bool pump() = 0;
    // Queues the end request with this exit code behind the events already waiting.
    virtual void postQuit(int32_t exitCode) = 0;
    // The exit code of the end request taken by pump(); 0 before that.
    virtual int32_t exitCode() const = 0;
};

} // namespace Quorvantis
