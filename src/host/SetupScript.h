// Reading setup.nut: the program's configuration, computed by a script that runs in a bare
// machine of its own whose root table holds the eight keys with their defaults.
#pragma once

#include "host/SetupConfig.h"

namespace Quorvantis {

// Runs setup.nut and stores the keys' final values into config (lists are appended to).
// False, with config unchanged, when the file is missing, does not compile or throws.
bool readSetup(SetupConfig& config);

} // namespace Quorvantis
