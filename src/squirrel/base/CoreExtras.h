// Entry points beyond the public API that the core may provide for the base library: what a
// closure looks like inside (for `getinfos`) and a generator's state (for `getstatus`). They
// are weak: while the core lacks one, the delegate that needs it reports less or fails cleanly.
#pragma once

#include "squirrel.h"

// Pushes the table `getinfos` returns for the closure at `idx`: native = false, name, src,
// parameters (names, "this" first), defparams, varargs; or, for a native closure: native = true,
// name, paramscheck, typecheck (an array of type masks, or null).
SQRESULT sqPushClosureInfos(HSQUIRRELVM v, SQInteger idx) __attribute__((weak));

// The state of the generator at `idx`: "running", "dead" or "suspended" (a generator not
// resumed yet is suspended); null if the value is not a generator.
const SQChar* sqGeneratorStatus(HSQUIRRELVM v, SQInteger idx) __attribute__((weak));

// Calls the value at `idx` with `nargs` arguments (`this` first) given as objects the caller
// holds, and pushes the result: sq_call without pushing the function and arguments one by one
// through the API, for callbacks called once per element.
SQRESULT sqCallWith(HSQUIRRELVM v, SQInteger idx, const HSQOBJECT* args, SQInteger nargs, SQBool raiseerror)
    __attribute__((weak));

// As sqCallWith, but nothing is left on the stack: a result without a reference count (a
// number, a bool, null) comes back whole in `result`, of any other only its type. The
// per-comparison call of `sort`.
SQRESULT sqCallForResult(HSQUIRRELVM v, SQInteger idx, const HSQOBJECT* args, SQInteger nargs, SQBool raiseerror,
                         HSQOBJECT* result) __attribute__((weak));

// Compares two values the caller holds as `<=>` does (metamethods included) and reports
// whether it failed: sq_cmp cannot, as an error whose value is null leaves no trace.
SQRESULT sqCompareWith(HSQUIRRELVM v, const HSQOBJECT* a, const HSQOBJECT* b, SQInteger* result)
    __attribute__((weak));
