// Process-wide state of the host that libraries and plug-ins may read: the machine that is
// open at the moment, the main window while a script run is in progress, and the setup.
// Host thread only.
#pragma once

#include "host/SetupConfig.h"

#include <squirrel.h>

#include <memory>

namespace QvFrame {
class IWindow;
}

namespace Quorvantis {

// The machine opened last (the setup machine, then the main machine); null when none is open.
HSQUIRRELVM getCurrentVM();
void setCurrentVM(HSQUIRRELVM vm);

// The main window during the script run; empty before and after it.
std::shared_ptr<QvFrame::IWindow> getCurrentWindow();
void setCurrentWindow(std::shared_ptr<QvFrame::IWindow> window);

// The configuration read from setup.nut (the defaults until it was read).
SetupConfig& getSetupConfig();

} // namespace Quorvantis
