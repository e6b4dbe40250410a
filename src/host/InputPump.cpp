// A replay that breaks off (its file changed while it ran) says why on standard error.
#include "host/InputPump.h"

#include "frame/IWindow.h"
#include "host/HostState.h"
#include "input/FrameInput.h"

#include <cstdio>

namespace Quorvantis {

bool InputPump::pump()
{
    if (!events_.pump())
        return false;
    std::shared_ptr<QvFrame::IWindow> window = getCurrentWindow();
    if (QvInput::frameInput().advance(window ? window->getHandle() : nullptr))
        return true;
    if (const std::string& error = QvInput::frameInput().replayError(); !error.empty())
        std::fprintf(stderr, "quorvantis: %s\n", error.c_str());
    replayEnded_ = true;
    return false;
}

} // namespace Quorvantis
