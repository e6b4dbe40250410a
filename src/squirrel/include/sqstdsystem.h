// The system library: environment, shell commands, clocks, dates and file removal/renaming.
#pragma once

#include "squirrel.h"

#ifdef __cplusplus
extern "C" {
#endif

SQRESULT sqstd_register_systemlib(HSQUIRRELVM v);

#ifdef __cplusplus
}
#endif
