// Reading setup.nut: the program's configuration, computed by a script that runs in a bare
// machine of its own whose root table holds the eight keys with their defaults.
#pragma once

#include "host/SetupConfig.h"

#include <string>

namespace Quorvantis {

// Runs setup.nut and stores the keys' final values into config (lists are appended to).
// False, with config unchanged, when the file is missing, does not compile or throws. For a
// compile or run error, failure gets one line for the user: "setup.nut line N: message"; for
// a missing file it stays empty.
bool readSetup(SetupConfig& config, std::string* failure = nullptr);

} // namespace Quorvantis
