// Forwards to the frame subsystem's pump with the host's current window.
#include "host/WindowPump.h"

#include "frame/IMonitor.h"
#include "frame/IWindow.h"
#include "frame/MessagePump.h"
#include "host/HostState.h"

namespace Quorvantis {

WindowPump::WindowPump(std::shared_ptr<QvFrame::IMonitor> monitor) : monitor_(std::move(monitor)) {}

bool WindowPump::pump()
{
    std::shared_ptr<QvFrame::IWindow> window = getCurrentWindow();
    return QvFrame::pumpMessages(window.get(), monitor_.get(), exitCode_);
}

void WindowPump::postQuit(int32_t exitCode)
{
    if (getCurrentWindow())
        QvFrame::postQuitMessage(exitCode);
}

} // namespace Quorvantis
