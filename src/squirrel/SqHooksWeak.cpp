// Do-nothing stand-ins for the base library's two entry points, so the machine links and runs
// (without base functions or default delegates) when the base library is not compiled in.
#include "SqHooks.h"

__attribute__((weak)) void sqRegisterBaseLib(HSQUIRRELVM) {}
__attribute__((weak)) void sqCreateDefaultDelegates(HSQUIRRELVM) {}
