// The question asked before the main window closes: every close request (close box, window
// manager, signals, quit) goes through it, and only a Yes destroys the window.
#pragma once

#include <functional>

namespace QvFrame {
class IWindow;
}

namespace Quorvantis {

// Shows the Yes/No dialog owned by the window; true for Yes. Where no dialog can be shown
// (offscreen or dummy video, no display) the request counts as confirmed.
bool confirmExit(QvFrame::IWindow& window);

// The question asked on a close request; true lets the window close.
using ExitQuestion = std::function<bool(QvFrame::IWindow& window)>;

// Adds the confirmation as the window's newest close handler. It always answers handled, so
// the window's default close processing never runs; on Yes it destroys the window itself.
void addExitConfirmation(QvFrame::IWindow& window, ExitQuestion ask = confirmExit);

} // namespace Quorvantis
