// The Log library: an empty table `Log` that its built-in script fills with the levels, the
// output modes and settings, and the functions that write levelled lines to the log file
// and/or the console while DEBUG is true. It has no frame hooks.
#pragma once

#include "script/Library.h"

#include <memory>

namespace Quorvantis {

class LogLibrary : public Library {
public:
    // Makes the table, then runs the built-in script; false if the script fails.
    bool onLoad(HSQUIRRELVM v) override;
};

std::shared_ptr<Library> createLogLibrary();

} // namespace Quorvantis
