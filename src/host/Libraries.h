// The native libraries of the runtime, in registration order.
#pragma once

#include "host/ScriptRun.h"

#include <vector>

namespace Quorvantis {

// Graphics, Audio, Input, System, Math, IO, Util, Collision, Collection, Log.
const std::vector<LibraryFactory>& nativeLibraries();

} // namespace Quorvantis
