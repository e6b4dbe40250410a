// The host's message pump over SDL's event queue: a test for waiting events that never
// blocks, the end request that carries the exit code, and one pass that dispatches every
// waiting event to its window.
#pragma once

#include <cstdint>

namespace QvFrame {

class IWindow;
class IMonitor;

// True when an event waits in the queue; removes nothing and never waits.
bool hasPendingMessage();

// Queues the end request carrying exitCode behind every event already waiting, so those are
// still dispatched first. False if the event queue is unavailable.
bool postQuitMessage(int32_t exitCode);

// One pass of the pump. False at once without a window. Services the monitor's restore
// requests (monitor may be null), posts the end request with 0 when the window is closed,
// then dispatches waiting events until the queue is empty (true) or the end request is
// taken (false, its code stored in exitCode).
bool pumpMessages(IWindow* window, IMonitor* monitor, int32_t& exitCode);

} // namespace QvFrame
