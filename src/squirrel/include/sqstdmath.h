// The math library: the C runtime's mathematical functions, rand, PI and RAND_MAX.
#pragma once

#include "squirrel.h"

#ifdef __cplusplus
extern "C" {
#endif

SQRESULT sqstd_register_mathlib(HSQUIRRELVM v);

#ifdef __cplusplus
}
#endif
