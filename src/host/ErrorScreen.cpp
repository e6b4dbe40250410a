// The error screen's wait: the window's events are dispatched as usual, and a handler added
// for the wait ends it on a key press (not a key's repeat) or a close request, which needs no
// confirmation since the program has already ended.
#include "host/ErrorScreen.h"

#include "frame/IWindow.h"
#include "frame/Message.h"
#include "frame/MessagePump.h"
#include "host/HostState.h"
#include "host/NativeWindow.h"

#include <chrono>
#include <thread>

namespace Quorvantis {

bool errorScreenVisible()
{
    std::shared_ptr<QvFrame::IWindow> window = getCurrentWindow();
    return window && !window->isClosed() && windowSystemShowsWindows();
}

void showErrorScreen(const ScreenServices& screen, const std::string& report)
{
    if (!screen.showReport || !errorScreenVisible())
        return;
    std::shared_ptr<QvFrame::IWindow> window = getCurrentWindow();
    bool done = false;
    auto handler = window->addMessageHandler([&done](QvFrame::IComponent&, QvFrame::NativeHandle, uint32_t message,
                                                     uint32_t, int32_t lParam) {
        const bool ends = message == QvFrame::Message::CLOSE || (message == QvFrame::Message::KEYDOWN && lParam == 0);
        done = done || ends;
        return ends ? QvFrame::EventResult::handled(0) : QvFrame::EventResult::notHandled();
    });
    // Drawn again now and then, since nothing keeps the picture when the window is uncovered.
    auto drawn = std::chrono::steady_clock::time_point();
    int32_t ignored = 0;
    while (!done && !window->isClosed()) {
        if (std::chrono::steady_clock::now() - drawn > std::chrono::milliseconds(250)) {
            if (!screen.showReport(report))
                break;
            drawn = std::chrono::steady_clock::now();
        }
        if (!QvFrame::pumpMessages(window.get(), nullptr, ignored))
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(15));
    }
    window->removeMessageHandler(handler);
}

} // namespace Quorvantis
