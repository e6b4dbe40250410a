// Storage for the host's process-wide state.
#include "host/HostState.h"

namespace Quorvantis {

namespace {
// Null until setCurrentVM is called; none of these globals are locked.
HSQUIRRELVM currentVM = nullptr;
// Holding the shared_ptr here keeps the window alive until it is replaced.
std::shared_ptr<QvFrame::IWindow> currentWindow;
SetupConfig setupConfig;
} // namespace

HSQUIRRELVM getCurrentVM() { return currentVM; }
void setCurrentVM(HSQUIRRELVM vm) { currentVM = vm; }

std::shared_ptr<QvFrame::IWindow> getCurrentWindow() { return currentWindow; }
void setCurrentWindow(std::shared_ptr<QvFrame::IWindow> window) { currentWindow = std::move(window); }

// Hands out the one mutable instance, so changes are seen by every caller.
SetupConfig& getSetupConfig() { return setupConfig; }

} // namespace Quorvantis
