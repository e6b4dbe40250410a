// The script run: the main machine, the native libraries in registration order, the start-up
// chunk of plug-ins and scripts, start.nut through the frame loop, the exit hook, and the
// teardown in reverse dependency order (libraries before the machine).
#pragma once

#include "host/FrameTools.h"
#include "host/IMessagePump.h"
#include "host/SetupConfig.h"
#include "script/Library.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Quorvantis {

// What a library may be given when it is made: the main window and its client size.
struct LibraryEnvironment {
    void* nativeWindow = nullptr;
    int width = 0;
    int height = 0;
};

// Makes one library; an empty handle counts as a library that failed to load.
using LibraryFactory = std::function<std::shared_ptr<Library>(const LibraryEnvironment&)>;

struct ScriptRunSettings {
    SetupConfig config;
    std::optional<std::vector<std::u16string>> cmdline; // program name first; none: no `cmdline`
    LibraryEnvironment environment;
    std::vector<LibraryFactory> libraries; // in registration order
    // The headless tools: screenshots and the last frame (0: none), and the screen they use,
    // which also shows the error screen.
    std::vector<Screenshot> screenshots;
    uint64_t lastFrame = 0;
    ScreenServices screen;
};

// The start-up lists: import of every plug-in, then include of every script, in order, each
// name handed to the function as a string value, so it is only ever a file name (backslash
// separators and quotes included). False at the first failure, which the machine reported.
bool runStartupLists(HSQUIRRELVM vm, const SetupConfig& config);

// Performs the run; the exit code is the one the pump's end request carried (0 if none).
int32_t performScriptRun(const ScriptRunSettings& settings, IMessagePump& pump);

} // namespace Quorvantis
