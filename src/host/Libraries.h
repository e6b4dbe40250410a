// The native libraries of the runtime, in registration order, and what the host uses of them
// outside the script.
#pragma once

#include "host/ScriptRun.h"

#include <vector>

namespace Quorvantis {

// Graphics, Audio, Input, System, Math, IO, Util, Collision, Collection, Log.
const std::vector<LibraryFactory>& nativeLibraries();

// The graphics library's screen, for the host's screenshots and error screen.
ScreenServices nativeScreenServices();

} // namespace Quorvantis
