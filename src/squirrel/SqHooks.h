// The seam between the machine's core and its base library (base functions and the default
// delegates of every type). The base library is written against the public API in
// include/squirrel.h plus these few entry points, so it stays apart from the interpreter loop.
#pragma once

#include "squirrel.h"

// Provided by the base library; sq_open calls both for every new virtual machine.
void sqRegisterBaseLib(HSQUIRRELVM v);        // base functions into the root table
void sqCreateDefaultDelegates(HSQUIRRELVM v); // one table per type, each via sqSetDefaultDelegate

// Provided by the core.
// Pops a table from the stack and makes it the default delegate of every value of `type`
// (OT_TABLE, OT_ARRAY, OT_STRING, OT_INTEGER and OT_FLOAT share the number one, OT_CLOSURE and
// OT_NATIVECLOSURE the function one, OT_GENERATOR, OT_THREAD, OT_CLASS, OT_INSTANCE, OT_WEAKREF).
SQRESULT sqSetDefaultDelegate(HSQUIRRELVM v, SQObjectType type);
// Pushes the closure that called the running native function (the base function `callee`).
SQRESULT sqPushCallee(HSQUIRRELVM v);
