// The process from launch to exit code: program root and current directory, setup.nut,
// single-instance check, main window with its exit confirmation, the script run.
#pragma once

#include "host/ScriptRun.h"

#include <vector>

namespace Quorvantis {

// Exit code of every start-up failure.
inline constexpr int StartupFailureExitCode = 1;

// Runs the program named by the command line with these libraries (in registration order)
// and their screen, and returns the process exit code.
int runHost(int argc, const char* const* argv, const std::vector<LibraryFactory>& libraries,
            const ScreenServices& screen = {});

} // namespace Quorvantis
