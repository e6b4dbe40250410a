// The Util library: the table `Util` with the classes Timer and Fps and the native
// serialize_, then the Util built-in script, which adds fwait, the serializer classes, the
// counters and the ring buffer. It has no frame hooks.
#pragma once

#include "script/Library.h"

#include <memory>

namespace Quorvantis {

class UtilLibrary : public Library {
public:
    // Registers the native part, then runs the built-in script; false if either fails.
    bool onLoad(HSQUIRRELVM v) override;
};

std::shared_ptr<Library> createUtilLibrary();

} // namespace Quorvantis
