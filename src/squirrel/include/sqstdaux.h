// Default compiler and runtime error handlers, and the call stack dump they print.
// Everything is written through the error function given to sq_setprintfunc.
#pragma once

#include "squirrel.h"

#ifdef __cplusplus
extern "C" {
#endif

void sqstd_seterrorhandlers(HSQUIRRELVM v);
void sqstd_printcallstack(HSQUIRRELVM v);

#ifdef __cplusplus
}
#endif
