// The System library: import, include, exec, eval, sleep and quit in the root table, the
// root table's built-in script, and the loaded plug-ins with their frame and unload hooks.
#pragma once

#include "script/Library.h"

#include <memory>

namespace Quorvantis {

class SystemLibrary : public Library {
public:
    // Registers the six functions in the root table, then runs the built-in script.
    bool onLoad(HSQUIRRELVM v) override;
    // Unloads the plug-ins in load order and drops them.
    void onUnload(HSQUIRRELVM v) override;
    void onBeginFrame(HSQUIRRELVM v) override;
    void onEndFrame(HSQUIRRELVM v) override;
};

std::shared_ptr<Library> createSystemLibrary();

} // namespace Quorvantis
