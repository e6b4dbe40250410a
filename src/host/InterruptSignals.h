// Ctrl+C and SIGTERM. The first asks the program to end the usual way (the window's close
// request, handled between frames); a second ends the process at once, as the signal's own
// default does, so even a frame that never ends can be stopped (a shell then sees 130 or 143).
#pragma once

namespace Quorvantis {

// Takes over SIGINT and SIGTERM from the handlers the window system installed (call once the
// window exists), keeping them for the first signal. A signal that was ignored or left to its
// default stays so.
void installInterruptHandling();

} // namespace Quorvantis
